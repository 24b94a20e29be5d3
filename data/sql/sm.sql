-- sm.mdb: the psalms reader's book, kept without a password.
-- The verses ship as content of their own (sm/*.sql).

CREATE TABLE salmos (
    salmo  INTEGER,
    verso  INTEGER,
    numero INTEGER,
    texto  TEXT COLLATE NOCASE
);
CREATE INDEX salmos_numero ON salmos (numero);

-- The reader's preferences: one row, every value kept as text. The font
-- name comes from the installed families, the size box takes free text and
-- the start psalm box any run of digits: none of them has a length limit,
-- and a value too long for its column would lose the whole saved row.
-- The row starts as the options dialog first shows: the default font at
-- 10 points, black on white, a random psalm, 23 in the start psalm box.
CREATE TABLE prefs (
    fonte    TEXT COLLATE NOCASE,
    estilo   VARCHAR(10) COLLATE NOCASE CHECK (length(estilo) <= 10),
    tamanho  TEXT COLLATE NOCASE,
    cor      VARCHAR(12) COLLATE NOCASE CHECK (length(cor) <= 12),
    fundo    VARCHAR(12) COLLATE NOCASE CHECK (length(fundo) <= 12),
    abertura VARCHAR(15) COLLATE NOCASE CHECK (length(abertura) <= 15),
    salmo    TEXT COLLATE NOCASE
);
INSERT INTO prefs (fonte, estilo, tamanho, cor, fundo, abertura, salmo)
VALUES ('MS Sans Serif', 'Normal', '10', ' 0', ' 16777215', 'aleatorio', '23');
