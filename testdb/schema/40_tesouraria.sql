-- Tesouraria: agências e contas bancárias, contas dos credores, ordens de pagamento e de
-- recebimento, cheques, movimento de caixa e bancos, transferências e rateio de pagamentos.

-- Agências bancárias (CODCIDADE: código IBGE de 7 dígitos).
CREATE TABLE AGENCIA (
    AGENCIA          VARCHAR(6) NOT NULL,
    NOMEAGENCIA      VARCHAR(60),
    BANCO            VARCHAR(3),
    UF               VARCHAR(2),
    CODCIDADE        VARCHAR(7),
    CONSTRAINT PK_AGENCIA PRIMARY KEY (AGENCIA)
);

-- Contas correntes e caixa da entidade (CONTA: código reduzido, com "." e "-").
CREATE TABLE DESCON (
    CONTA            VARCHAR(12) NOT NULL,
    BANCO            VARCHAR(3),
    AGENCIA          VARCHAR(6),
    CONTAC           VARCHAR(16),
    RECUR            VARCHAR(16),
    NOME_COMPLETO    VARCHAR(80),
    DTLAN            TIMESTAMP,
    TIPO             VARCHAR(2),
    VINGRUPO         VARCHAR(3),
    VINCODIGO        VARCHAR(3),
    BALCO            VARCHAR(6),
    BALCO_TCE        VARCHAR(21),
    DATA_ENCERRA     DATE,
    EMPRESA          INTEGER,
    ENVIADO_TCE      VARCHAR(2),
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA),
    CONSTRAINT FK_DESCON_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- Detalhamento das contas por fonte de recurso (BALCO_KOVA '3111...' é caixa).
CREATE TABLE DESCON_DETALHE (
    CONTA            VARCHAR(12) NOT NULL,
    CONTAD           VARCHAR(10) NOT NULL,
    VINGRUPO         VARCHAR(3),
    VINCODIGO        VARCHAR(3),
    BALCO_KOVA       VARCHAR(20),
    BALCO_TCE        VARCHAR(21),
    CONSTRAINT PK_DESCON_DETALHE PRIMARY KEY (CONTA, CONTAD),
    CONSTRAINT FK_DESCON_DETALHE_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);

-- Contas bancárias dos credores (SEQ_ORDCRO: número da conta no TCE).
CREATE TABLE DESFOR_BANCO (
    CODIF            INTEGER NOT NULL,
    BANCO            VARCHAR(3) NOT NULL,
    AGENCIA          VARCHAR(6) NOT NULL,
    CONTA            VARCHAR(15) NOT NULL,
    UF               VARCHAR(2),
    CODCIDADE        VARCHAR(7),
    PADRAO           VARCHAR(1),
    SEQ_ORDCRO       INTEGER,
    ENVIADO_TCE      VARCHAR(2),
    CONSTRAINT PK_DESFOR_BANCO PRIMARY KEY (CODIF, BANCO, AGENCIA, CONTA)
);

-- Ordens de pagamento e suas parcelas de empenho.
CREATE TABLE ORDPAG (
    ORDPG            INTEGER NOT NULL,
    EMPRESA          INTEGER,
    CODIF            INTEGER,
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

CREATE TABLE SUBORD (
    ORDPG            INTEGER NOT NULL,
    PKEMP            INTEGER NOT NULL,
    NUMSUB           INTEGER NOT NULL,
    VALOR            NUMERIC(15,2),
    CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB)
);
-- Chave estrangeira para a parcela do empenho.
CREATE INDEX IDX_SUBORD_PARCELA ON SUBORD (PKEMP, NUMSUB);

-- Cheques (ou transferências) das ordens de pagamento; CHEQN 'DESCON' marca descontos.
CREATE TABLE CHEQORD (
    CHEQORD          INTEGER NOT NULL,
    ORDPG            INTEGER,
    CONTA            VARCHAR(12),
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    CHEQN            VARCHAR(30),
    TIPODOCFINAN     SMALLINT,
    DESFOR_BANCO     VARCHAR(3),
    DESFOR_AGENCIA   VARCHAR(6),
    DESFOR_CONTA     VARCHAR(15),
    DTIMP            DATE,
    COMP             VARCHAR(1),
    CONTA_DESTINO    VARCHAR(12),
    CONSTRAINT PK_CHEQORD PRIMARY KEY (CHEQORD)
);
-- Chave estrangeira para a ordem de pagamento.
CREATE INDEX IDX_CHEQORD_ORDPG ON CHEQORD (ORDPG);

-- Ordens de recebimento.
CREATE TABLE ORDCRE (
    ORDCRE           INTEGER NOT NULL,
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    TRANSFENTIDADE   INTEGER,
    CONSTRAINT PK_ORDCRE PRIMARY KEY (ORDCRE)
);

-- Movimento de caixa e bancos (CREDI entra na conta, DEBIT sai; DTCONCILIA: conciliação).
CREATE TABLE ORDCAI (
    REG              INTEGER NOT NULL,
    CONTA            VARCHAR(12),
    CONTAD           VARCHAR(10),
    DTLAN            TIMESTAMP,
    DTCONCILIA       DATE,
    DEBIT            NUMERIC(15,2),
    CREDI            NUMERIC(15,2),
    NOME             VARCHAR(100),
    CHEQN            VARCHAR(30),
    TIPODOCFINAN     SMALLINT,
    CHEQORD          INTEGER,
    ORDCRE           INTEGER,
    NTRANSF          INTEGER,
    SEQ_TRANSF_FINAN INTEGER,
    CONSTRAINT PK_ORDCAI PRIMARY KEY (REG)
);
CREATE INDEX IDX_ORDCAI_CONTA_DTLAN ON ORDCAI (CONTA, DTLAN);
-- Chaves estrangeiras para o cheque, a ordem de recebimento e a transferência do lançamento.
CREATE INDEX IDX_ORDCAI_CHEQORD ON ORDCAI (CHEQORD);
CREATE INDEX IDX_ORDCAI_ORDCRE ON ORDCAI (ORDCRE);
CREATE INDEX IDX_ORDCAI_NTRANSF ON ORDCAI (NTRANSF);

-- Transferências entre contas da própria entidade.
CREATE TABLE TRANSFERENCIA (
    NTRANSF          INTEGER NOT NULL,
    CONTAORIGEM      VARCHAR(12),
    CONTADORIGEM     VARCHAR(10),
    CONTADESTINO     VARCHAR(12),
    CONTADDESTINO    VARCHAR(10),
    DTLAN            DATE,
    TIPO             VARCHAR(2),
    VALOR            NUMERIC(15,2),
    NOME             VARCHAR(50),
    CHEQN            VARCHAR(30),
    TIPODOCFINAN     SMALLINT,
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF)
);

-- Transferências financeiras entre entidades (repasses).
CREATE TABLE TRANSFENTIDADE (
    TRANSFENTIDADE   INTEGER NOT NULL,
    ENTIDADEORIGEM   INTEGER,
    ENTIDADEDESTINO  INTEGER,
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    CHEQUE           VARCHAR(30),
    TIPODOCFINAN     SMALLINT,
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE)
);

-- Rateio dos cheques de pagamento pelas parcelas dos empenhos (VALOR negativo no estorno).
CREATE TABLE RATEIO_PAGAMENTO (
    ID               INTEGER NOT NULL,
    EMPRESA          INTEGER,
    PKEMP            INTEGER,
    NUMSUB           INTEGER,
    NEMPG            INTEGER,
    DTLAN            DATE,
    VALOR            NUMERIC(15,2),
    CONTA            VARCHAR(12),
    CONTAD           VARCHAR(10),
    CHEQN            VARCHAR(30),
    CHEQORDR         INTEGER,
    FICHAREC         INTEGER,
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);
-- Chaves estrangeiras para o cheque (CHEQORDR) e para a parcela paga (PKEMP, NUMSUB).
CREATE INDEX IDX_RATEIO_PAGAMENTO_CHEQORDR ON RATEIO_PAGAMENTO (CHEQORDR);
CREATE INDEX IDX_RATEIO_PAGAMENTO_PARCELA ON RATEIO_PAGAMENTO (PKEMP, NUMSUB);
