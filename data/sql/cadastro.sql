-- cadastro.mdb: the main book, shared by the main program, the image
-- browser, the album, the daily cycle and the phone book.
--
-- Column kinds: VARCHAR(n) text of at most n characters, TEXT long text,
-- DATE "YYYY-MM-DD", TIME "HH:MM:SS", CURRENCY whole ten-thousandths,
-- YESNO 0 or 1, INTEGER PRIMARY KEY AUTOINCREMENT autonumber.
-- Text compares without regard to case (COLLATE NOCASE, which the program
-- extends to accented letters); text columns stay out of indexes for that
-- reason.

-- Appointments.
CREATE TABLE agenda (
    codigo      INTEGER PRIMARY KEY AUTOINCREMENT,
    data        DATE,
    hora        VARCHAR(5) CHECK (length(hora) <= 5),
    compromisso VARCHAR(60) COLLATE NOCASE CHECK (length(compromisso) <= 60),
    realizado   VARCHAR(3) COLLATE NOCASE CHECK (length(realizado) <= 3),
    detalhes    VARCHAR(255) COLLATE NOCASE CHECK (length(detalhes) <= 255),
    cript       VARCHAR(3) COLLATE NOCASE CHECK (length(cript) <= 3)
);
-- The book lists newest day first, within a day by hour.
CREATE INDEX agenda_data_hora ON agenda (data DESC, hora);

-- The zodiac sign texts, browsed by marca.
CREATE TABLE astros (
    signo VARCHAR(20) COLLATE NOCASE CHECK (length(signo) <= 20),
    texto TEXT COLLATE NOCASE,
    marca INTEGER
);

-- Reminder settings: one row.
CREATE TABLE checkN (
    chkAtr    YESNO,
    chkRec    YESNO,
    chkContas YESNO
);
INSERT INTO checkN (chkAtr, chkRec, chkContas) VALUES (1, 1, 1);

-- The contacts book.
CREATE TABLE contatos (
    codigo      INTEGER PRIMARY KEY AUTOINCREMENT,
    nome        VARCHAR(50) COLLATE NOCASE CHECK (length(nome) <= 50),
    nick        VARCHAR(17) COLLATE NOCASE CHECK (length(nick) <= 17),
    nascimento  VARCHAR(10) COLLATE NOCASE CHECK (length(nascimento) <= 10),
    idade       INTEGER,
    signo       VARCHAR(15) COLLATE NOCASE CHECK (length(signo) <= 15),
    niver       YESNO,
    profissao   VARCHAR(40) COLLATE NOCASE CHECK (length(profissao) <= 40),
    endereco    VARCHAR(80) COLLATE NOCASE CHECK (length(endereco) <= 80),
    bairro      VARCHAR(25) COLLATE NOCASE CHECK (length(bairro) <= 25),
    cidade      VARCHAR(30) COLLATE NOCASE CHECK (length(cidade) <= 30),
    uf          VARCHAR(2) COLLATE NOCASE CHECK (length(uf) <= 2),
    cep         VARCHAR(9) COLLATE NOCASE CHECK (length(cep) <= 9),
    país        VARCHAR(25) COLLATE NOCASE CHECK (length(país) <= 25),
    telddd      VARCHAR(9) COLLATE NOCASE CHECK (length(telddd) <= 9),
    telresid    VARCHAR(9) COLLATE NOCASE CHECK (length(telresid) <= 9),
    celddd      VARCHAR(9) COLLATE NOCASE CHECK (length(celddd) <= 9),
    telcel      VARCHAR(9) COLLATE NOCASE CHECK (length(telcel) <= 9),
    teltrabddd  VARCHAR(9) COLLATE NOCASE CHECK (length(teltrabddd) <= 9),
    teltrab     VARCHAR(9) COLLATE NOCASE CHECK (length(teltrab) <= 9),
    ramal       VARCHAR(4) COLLATE NOCASE CHECK (length(ramal) <= 4),
    faxdddResid VARCHAR(9) COLLATE NOCASE CHECK (length(faxdddResid) <= 9),
    faxResid    VARCHAR(9) COLLATE NOCASE CHECK (length(faxResid) <= 9),
    faxdddTrab  VARCHAR(9) COLLATE NOCASE CHECK (length(faxdddTrab) <= 9),
    faxTrab     VARCHAR(9) COLLATE NOCASE CHECK (length(faxTrab) <= 9),
    Firma       VARCHAR(50) COLLATE NOCASE CHECK (length(Firma) <= 50),
    EnderFirma  VARCHAR(80) COLLATE NOCASE CHECK (length(EnderFirma) <= 80),
    BairFirma   VARCHAR(25) COLLATE NOCASE CHECK (length(BairFirma) <= 25),
    CidFirma    VARCHAR(30) COLLATE NOCASE CHECK (length(CidFirma) <= 30),
    ufFirma     VARCHAR(2) COLLATE NOCASE CHECK (length(ufFirma) <= 2),
    cepFirma    VARCHAR(9) COLLATE NOCASE CHECK (length(cepFirma) <= 9),
    PaisFirma   VARCHAR(25) COLLATE NOCASE CHECK (length(PaisFirma) <= 25),
    email       VARCHAR(50) COLLATE NOCASE CHECK (length(email) <= 50),
    uin         VARCHAR(8) COLLATE NOCASE CHECK (length(uin) <= 8),
    hp          VARCHAR(80) COLLATE NOCASE CHECK (length(hp) <= 80),
    interesses  VARCHAR(255) COLLATE NOCASE CHECK (length(interesses) <= 255),
    comentario  VARCHAR(255) COLLATE NOCASE CHECK (length(comentario) <= 255),
    maladireta  YESNO,
    foto        BLOB
);

-- Finance entries and bills.
CREATE TABLE contabilidade (
    data       DATE,
    referencia VARCHAR(50) COLLATE NOCASE CHECK (length(referencia) <= 50),
    valor      CURRENCY,
    tipo       VARCHAR(9) COLLATE NOCASE CHECK (length(tipo) <= 9),
    agente     TEXT COLLATE NOCASE, -- typed without a length limit
    especie    VARCHAR(8) COLLATE NOCASE CHECK (length(especie) <= 8),
    numero     VARCHAR(15) COLLATE NOCASE CHECK (length(numero) <= 15),
    detalhes   VARCHAR(255) COLLATE NOCASE CHECK (length(detalhes) <= 255),
    banco      VARCHAR(25) COLLATE NOCASE CHECK (length(banco) <= 25),
    cartao     VARCHAR(25) COLLATE NOCASE CHECK (length(cartao) <= 25)
);
CREATE INDEX contabilidade_data ON contabilidade (data);

CREATE TABLE bancos (
    banco VARCHAR(25) COLLATE NOCASE CHECK (length(banco) <= 25)
);

CREATE TABLE cartoes (
    cartao VARCHAR(25) COLLATE NOCASE CHECK (length(cartao) <= 25)
);

-- Image browser settings: one row.
CREATE TABLE Config (
    slide       INTEGER,
    fundojanela INTEGER,
    fundotela   INTEGER,
    thumbs      VARCHAR(25) COLLATE NOCASE CHECK (length(thumbs) <= 25),
    ativezoom   VARCHAR(3) COLLATE NOCASE CHECK (length(ativezoom) <= 3)
);
INSERT INTO Config (slide, fundojanela, fundotela, thumbs, ativezoom)
VALUES (3, 8421504, 0, '100 x 100 - 80 x 80', 'Não');

-- Album pictures; an album is the set of rows sharing a nick. The album
-- name may be a diary entry's title, which has no length limit.
CREATE TABLE portfolio (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    titulo  VARCHAR(255) COLLATE NOCASE CHECK (length(titulo) <= 255),
    caminho TEXT COLLATE NOCASE,
    legenda VARCHAR(255) COLLATE NOCASE CHECK (length(legenda) <= 255),
    nick    TEXT COLLATE NOCASE
);

-- An album's music file.
CREATE TABLE som (
    nick TEXT COLLATE NOCASE,
    som  TEXT COLLATE NOCASE
);

-- Useful telephone numbers.
CREATE TABLE uteis (
    nome     VARCHAR(30) COLLATE NOCASE CHECK (length(nome) <= 30),
    telefone VARCHAR(15) COLLATE NOCASE CHECK (length(telefone) <= 15)
);

-- The daily cycle: texts of the periods, and the periods of each weekday.
CREATE TABLE oraculo1 (
    periodo VARCHAR(50) COLLATE NOCASE CHECK (length(periodo) <= 50),
    Texto   TEXT COLLATE NOCASE
);

CREATE TABLE oraculo2 (
    periodo VARCHAR(1) COLLATE NOCASE CHECK (length(periodo) <= 1),
    start   TIME,
    finish  TIME,
    dayweek INTEGER
);
