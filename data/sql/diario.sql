-- diario.mdb: the diary. Column kinds as in cadastro.sql.

CREATE TABLE diario (
    assunto TEXT COLLATE NOCASE,
    data    DATE,
    hora    TIME,
    dayweek VARCHAR(20) COLLATE NOCASE CHECK (length(dayweek) <= 20),
    local   VARCHAR(25) COLLATE NOCASE CHECK (length(local) <= 25),
    texto   TEXT COLLATE NOCASE,
    cript   VARCHAR(3) COLLATE NOCASE CHECK (length(cript) <= 3)
);
CREATE INDEX diario_data ON diario (data);
