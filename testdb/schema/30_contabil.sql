-- Contabilidade: plano e diário no padrão do TCE, empenhos, liquidações e documentos
-- fiscais, lançamentos de receita, dívida fundada, convênios e diárias.

-- Plano de contas contábil do TCE mantido pelo produto (BALCO de 19 dígitos).
CREATE TABLE CONPLA_TCE (
    BALCO                    VARCHAR(21) NOT NULL,
    TITCO                    VARCHAR(90),
    TIPO                     VARCHAR(1),
    USUARIO                  VARCHAR(1),
    TIPO_CONTROLE            VARCHAR(1),
    D_C                      VARCHAR(1),
    D_C_T                    VARCHAR(1),
    GRUPO                    VARCHAR(2),
    GRUPO_T                  VARCHAR(2),
    IDENTIFICADOR_SUP_FINAN  VARCHAR(1),
    ISF_T                    VARCHAR(1),
    ESCRITURACAO             VARCHAR(1),
    ENVIADO_TCE              VARCHAR(2),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- Lançamentos do diário no plano do TCE (UG = entidade; IE = tipo de lançamento;
-- SEQ_SAGRES = grupo de fechamento débito x crédito).
CREATE TABLE CONDIA_TCE (
    SEQUENCIA                INTEGER NOT NULL,
    UG                       INTEGER,
    BALCO                    VARCHAR(21),
    DATAE                    TIMESTAMP,
    IE                       SMALLINT,
    EVENTO                   VARCHAR(15),
    GRUPO                    SMALLINT,
    DEBIT                    NUMERIC(15,2),
    CREDI                    NUMERIC(15,2),
    ISF                      VARCHAR(1),
    CDCATEC                  VARCHAR(20),
    CODRE                    VARCHAR(25),
    CHAVE                    VARCHAR(30),
    DISCRI                   VARCHAR(500),
    SEQ_SAGRES               INTEGER,
    VINGRUPO                 VARCHAR(3),
    VINCODIGO                VARCHAR(3),
    FORN_IDENT               VARCHAR(18),
    FORN_TIPO                SMALLINT,
    CONTA                    VARCHAR(12),
    CONTAD                   VARCHAR(10),
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IDX_CONDIA_TCE_UG_DATAE ON CONDIA_TCE (UG, DATAE);
CREATE DESCENDING INDEX IDX_CONDIA_TCE_SEQ_SAGRES ON CONDIA_TCE (SEQ_SAGRES);

-- Cadastro extraorçamentário (credor de retenções e consignações).
CREATE TABLE EXTRA (
    EXTRA                    INTEGER NOT NULL,
    NOME                     VARCHAR(60),
    CODIF                    INTEGER,
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA)
);

-- Empenhos e suas anulações (VADEM negativo; PKEMPA aponta o empenho anulado).
CREATE TABLE DESPES (
    PKEMP                    INTEGER NOT NULL,
    PKEMPA                   INTEGER,
    PKEMPR                   INTEGER,
    FICHA                    INTEGER,
    NEMPG                    INTEGER,
    DATAE                    DATE,
    DT_INSERIR               DATE,
    VADEM                    NUMERIC(15,2),
    SATUA                    NUMERIC(15,2),
    TPEM                     VARCHAR(2),
    CATEGORIA                VARCHAR(1),
    GRUPO                    VARCHAR(1),
    MODALIDADE               VARCHAR(2),
    ELEMENTO                 VARCHAR(2),
    DESDOBRO                 VARCHAR(2),
    SUBDESDOBRO              VARCHAR(2),
    CATEC                    VARCHAR(20),
    CODIF                    INTEGER,
    VINGRUPO                 VARCHAR(3),
    VINCODIGO                VARCHAR(3),
    PRODU                    VARCHAR(2000),
    LICIT                    VARCHAR(30),
    NUMLIC                   INTEGER,
    NPROCLIQUID              VARCHAR(1),
    ESTORNOSEQ_ORDCRONOL     INTEGER,
    FOLHA_CTRL_ID            INTEGER,
    ANO_RESTO                VARCHAR(4),
    CODLO_ANT                VARCHAR(7),
    CFPRO_ANT                VARCHAR(21),
    CATEC_ANT                VARCHAR(12),
    FRG                      VARCHAR(3),
    FRC                      VARCHAR(3),
    CONVENIO                 INTEGER,
    CONTRATO                 VARCHAR(10),
    CODOBRA                  INTEGER,
    TRANSFENTIDADE           INTEGER,
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP),
    CONSTRAINT FK_DESPES_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

-- Parcelas (subempenhos) dos empenhos; NUMLIQ é a liquidação paga pela parcela.
CREATE TABLE DESSUB (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    NUMSUBA                  INTEGER,
    NUMLIQ                   INTEGER,
    DTLAN                    DATE,
    VALOR                    NUMERIC(15,2),
    PRODU                    VARCHAR(2000),
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Descontos retidos nas parcelas (FICHA = ficha de receita do desconto).
CREATE TABLE DESCSUB (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    FICHA                    INTEGER NOT NULL,
    COMP                     VARCHAR(1),
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_DESCSUB PRIMARY KEY (PKEMP, NUMSUB, FICHA)
);

-- Liquidações e suas anulações (VADEM negativo; NUMSUBA aponta a liquidação anulada).
CREATE TABLE VIEWLIQ (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    NUMSUBA                  INTEGER,
    NUMSUBR                  INTEGER,
    DATAE                    DATE,
    VADEM                    NUMERIC(15,2),
    VAPAG                    NUMERIC(15,2),
    ANULA                    VARCHAR(1),
    DOC                      VARCHAR(60),
    LOGIN                    VARCHAR(30),
    LOGIN_NUMERO             INTEGER,
    LIQSEQ_ORDCRONOL         INTEGER,
    PRODU                    VARCHAR(2000),
    IDSOLIC                  INTEGER,
    CONSTRAINT PK_VIEWLIQ PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_VIEWLIQ_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IDX_VIEWLIQ_DATAE ON VIEWLIQ (DATAE);

-- Itens das liquidações (quantidade, valor e classificação do TCE).
CREATE TABLE VIEWLIQ_ITEM (
    PKEMP                    INTEGER NOT NULL,
    NUMLIQ                   INTEGER NOT NULL,
    ITEM                     INTEGER NOT NULL,
    QTD                      NUMERIC(15,3),
    VLUNIT                   NUMERIC(15,2),
    UND                      VARCHAR(5),
    CATEG_DESP_TCE           VARCHAR(3),
    OBJ_DESP_TCE             VARCHAR(9),
    ITEMLIC                  INTEGER,
    LOTELIC                  VARCHAR(8),
    CONSTRAINT PK_VIEWLIQ_ITEM PRIMARY KEY (PKEMP, NUMLIQ, ITEM)
);

-- Notas fiscais das liquidações (valor negativo para o estorno).
CREATE TABLE NOTA (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    NOTA                     VARCHAR(20),
    TIPOSERIE                VARCHAR(2),
    SERIE                    VARCHAR(10),
    DTLAN                    TIMESTAMP,
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_NOTA PRIMARY KEY (PKEMP, NUMSUB, SEQ)
);

-- Outros documentos fiscais das liquidações (TIPODOC do TCE; '23' ato de concessão de diária).
CREATE TABLE VIEWLIQ_DOCFISCAL (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    TIPODOC                  VARCHAR(2),
    NUMDOC                   VARCHAR(15),
    TIPOSERIE                VARCHAR(2),
    SERIE                    VARCHAR(10),
    DATADOC                  DATE,
    VALORDOC                 NUMERIC(15,2),
    CONSTRAINT PK_VIEWLIQ_DOCFISCAL PRIMARY KEY (PKEMP, NUMSUB, SEQ)
);

-- Lançamentos de receita (VAREC negativo para anulação; PKEMP/NUMSUB para descontos de OP).
CREATE TABLE RECEIT (
    NLANC                    INTEGER NOT NULL,
    NLANC_ANULA              INTEGER,
    FICHA                    INTEGER,
    FICHADEDUZ               INTEGER,
    DTLAN                    DATE,
    DTREC                    DATE,
    VAREC                    NUMERIC(15,2),
    HISTO                    VARCHAR(500),
    PKEMP                    INTEGER,
    NUMSUB                   INTEGER,
    CODIF                    INTEGER,
    ORDCRE                   INTEGER,
    CONTA                    VARCHAR(12),
    CHEQUE                   VARCHAR(30),
    TIPODOCFINAN             SMALLINT,
    TRANSFENTIDADE           INTEGER,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC),
    CONSTRAINT FK_RECEIT_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA)
);
-- Chave estrangeira para a ordem de recebimento (ORDCRE).
CREATE INDEX IDX_RECEIT_ORDCRE ON RECEIT (ORDCRE);

-- Contas do TCE usadas pela dívida fundada.
CREATE TABLE CADDIVIDA_FUNDADA (
    CODIGO                   INTEGER NOT NULL,
    DESCRICAO                VARCHAR(120),
    BALCO                    VARCHAR(21),
    CONSTRAINT PK_CADDIVIDA_FUNDADA PRIMARY KEY (CODIGO)
);

-- Dívida fundada: empréstimos, financiamentos e parcelamentos.
CREATE TABLE DIVIDA (
    PKDIV                    INTEGER NOT NULL,
    NDIV                     INTEGER,
    ANODIV                   INTEGER,
    EMPRESA                  INTEGER,
    ORIGEM                   VARCHAR(2),
    NATUREZA                 VARCHAR(2),
    GRUPO                    VARCHAR(2),
    TIPO                     VARCHAR(2),
    LEI                      VARCHAR(20),
    LEI_DATA                 DATE,
    OFICIO_STN               VARCHAR(30),
    OFICIO_STN_DT            VARCHAR(10),
    NATO_OUTROS              VARCHAR(30),
    DTATO_OUTROS             DATE,
    CONTRATO                 VARCHAR(10),
    DESCRICAO                VARCHAR(250),
    QTD_PARC                 INTEGER,
    SALDO_INICIAL            NUMERIC(15,2),
    SALDO_ATUAL              NUMERIC(15,2),
    BALCO_PER                VARCHAR(21),
    CONSTRAINT PK_DIVIDA PRIMARY KEY (PKDIV)
);

CREATE TABLE DIVIDA_PARCELA (
    PKDIVPARC                INTEGER NOT NULL,
    PKDIV                    INTEGER,
    NUMPARC                  INTEGER,
    DTVENC                   DATE,
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_DIVIDA_PARCELA PRIMARY KEY (PKDIVPARC),
    CONSTRAINT FK_DIVIDA_PARCELA_DIVIDA FOREIGN KEY (PKDIV) REFERENCES DIVIDA (PKDIV)
);

-- Movimentos das parcelas da dívida (TIPO_LAN: ingresso, atualização, baixa, estornos).
CREATE TABLE DIVIDA_PARCELA_MOV (
    PKDIVMOV                 INTEGER NOT NULL,
    PKDIVMOV_ORIG            INTEGER,
    PKDIVPARC                INTEGER,
    TIPO_LAN                 VARCHAR(2),
    DTLAN                    DATE,
    VALOR                    NUMERIC(15,2),
    DESCR                    VARCHAR(250),
    PKEMP                    INTEGER,
    NUMSUB                   INTEGER,
    CONSTRAINT PK_DIVIDA_PARCELA_MOV PRIMARY KEY (PKDIVMOV)
);

-- Convênios (PR_CODSIT: código no sistema de transferências; SEQ_ORDCRO: sequência do TCE).
CREATE TABLE CADCONV (
    CONVENIO                 INTEGER NOT NULL,
    NUMERO                   VARCHAR(10),
    NUMTERMO                 VARCHAR(9),
    ANO                      INTEGER,
    DATA                     DATE,
    DTVENC                   DATE,
    DTPUB                    DATE,
    NUMEDICAOPUB             VARCHAR(9),
    TIPOESFERA               VARCHAR(1),
    TIPO                     VARCHAR(2),
    ESPECIF                  VARCHAR(255),
    VALOR                    NUMERIC(15,2),
    VALORCONTRAPARTIDA       NUMERIC(15,2),
    METAFISICA               NUMERIC(15,2),
    PR_CODSIT                VARCHAR(9),
    VINGRUPO                 VARCHAR(3),
    VINCODIGO                VARCHAR(3),
    SEQ_ORDCRO               INTEGER,
    EMPRESA                  INTEGER,
    CODIF                    INTEGER,
    CODIF_CONC               INTEGER,
    CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

CREATE TABLE CADCONVSITUACAO (
    CONVENIO                 INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    DTOPER                   DATE,
    TIPO                     VARCHAR(2),
    MOTIVO                   VARCHAR(250),
    CONSTRAINT PK_CADCONVSITUACAO PRIMARY KEY (CONVENIO, SEQ)
);

-- Aditamentos de convênios (os de um convênio numa data partilham SEQ_ORDCRO).
CREATE TABLE CADCONVADITAMENTO (
    CONVENIO                 INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    SEQ_ORDCRO               INTEGER,
    TERMO                    VARCHAR(10),
    DATAENCERRAMENTO         DATE,
    DTLAN                    DATE,
    DESCRICAO                VARCHAR(1000),
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_CADCONVADITAMENTO PRIMARY KEY (CONVENIO, SEQ)
);

-- Movimentos de contrapartida e execução antecipada dos convênios.
CREATE TABLE CADCONVMOV (
    CONVENIO                 INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    VINCODIGO                VARCHAR(3),
    TIPOEXECANTEC            VARCHAR(2),
    VALOR                    NUMERIC(15,2),
    DTLAN                    DATE,
    CONSTRAINT PK_CADCONVMOV PRIMARY KEY (CONVENIO, SEQ)
);

-- Solicitações de adiantamento e diárias (tratamento novo de adiantamentos).
CREATE TABLE ADIANT_SOLICITACAO (
    IDSOLIC                  INTEGER NOT NULL,
    TIPOSOLIC                VARCHAR(2),
    DATASOLIC                DATE,
    PKEMP                    INTEGER,
    NUMSUB                   INTEGER,
    CODIF                    INTEGER,
    VALORLIBERADO            NUMERIC(15,2),
    FINALIDADE               VARCHAR(500),
    CONSTRAINT PK_ADIANT_SOLICITACAO PRIMARY KEY (IDSOLIC)
);

CREATE TABLE ADIANT_SOLIC_VIAGEM (
    IDSOLIC                  INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    DTSAIDA                  DATE,
    DTCHEGADA                DATE,
    DESTINO                  VARCHAR(60),
    UF                       VARCHAR(2),
    CONSTRAINT PK_ADIANT_SOLIC_VIAGEM PRIMARY KEY (IDSOLIC, SEQ)
);

CREATE TABLE ADIANT_SOLIC_DESPESA (
    IDSOLIC                  INTEGER NOT NULL,
    SEQ                      INTEGER NOT NULL,
    QUANT                    NUMERIC(15,3),
    VLRLIBER                 NUMERIC(15,2),
    IDDIAVLR                 INTEGER,
    CONSTRAINT PK_ADIANT_SOLIC_DESPESA PRIMARY KEY (IDSOLIC, SEQ)
);

-- Tipos de diária e seus valores.
CREATE TABLE DIARIA_TIPO (
    IDDIATIPO                INTEGER NOT NULL,
    DESCRICAO                VARCHAR(60),
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_DIARIA_TIPO PRIMARY KEY (IDDIATIPO)
);

CREATE TABLE DIARIA_VALOR (
    IDDIAVLR                 INTEGER NOT NULL,
    IDDIATIPO                INTEGER,
    VALOR                    NUMERIC(15,2),
    CONSTRAINT PK_DIARIA_VALOR PRIMARY KEY (IDDIAVLR)
);

-- Diárias lançadas na liquidação (tratamento antigo).
CREATE TABLE TCMCE_DIARIA (
    PKEMP                    INTEGER NOT NULL,
    NUMSUB                   INTEGER NOT NULL,
    DT_SAIDA                 DATE,
    DT_CHEGADA               DATE,
    QTD                      NUMERIC(15,3),
    VLR_UNI                  NUMERIC(15,2),
    VLR_TOTAL                NUMERIC(15,2),
    UF                       VARCHAR(2),
    CODCIDADE                VARCHAR(7),
    MOTIVO                   VARCHAR(500),
    CONSTRAINT PK_TCMCE_DIARIA PRIMARY KEY (PKEMP, NUMSUB)
);
