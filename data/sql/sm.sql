-- sm.mdb: the psalms reader's book, kept without a password.
-- The verses ship as content of their own (sm/*.sql).

CREATE TABLE salmos (
    salmo  INTEGER,
    verso  INTEGER,
    numero INTEGER,
    texto  TEXT COLLATE NOCASE
);
CREATE INDEX salmos_numero ON salmos (numero);

-- The reader's preferences: one row, every value kept as text.
CREATE TABLE prefs (
    fonte    VARCHAR(50) COLLATE NOCASE CHECK (length(fonte) <= 50),
    estilo   VARCHAR(10) COLLATE NOCASE CHECK (length(estilo) <= 10),
    tamanho  VARCHAR(5) COLLATE NOCASE CHECK (length(tamanho) <= 5),
    cor      VARCHAR(12) COLLATE NOCASE CHECK (length(cor) <= 12),
    fundo    VARCHAR(12) COLLATE NOCASE CHECK (length(fundo) <= 12),
    abertura VARCHAR(15) COLLATE NOCASE CHECK (length(abertura) <= 15),
    salmo    VARCHAR(5) COLLATE NOCASE CHECK (length(salmo) <= 5)
);
INSERT INTO prefs (fonte, estilo, tamanho, cor, fundo, abertura, salmo)
VALUES ('MS Sans Serif', 'Normal', '10', ' 0', ' 16777215', 'aleatorio', '1');
