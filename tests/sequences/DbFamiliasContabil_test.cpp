// Families of the accounting module on a hand-made database: quantitative liquidations and
// their reversals, commitment reversals, reversed fiscal documents, payments and their
// reversals. Entity 1 (court code 7777777) is numbered; entity 2 (8888888) is the one whose
// rows must never be touched. Exercise 2025.
#include "sequences/UDmAtualiza.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace voral;
using namespace voral::sequences;

namespace {

using Linhas = std::vector<std::vector<db::Value>>;
using Textos = std::vector<std::string>;

// Turns an ISO date literal into a parameter value. Every literal passed in this file is
// well-formed, and the parse result is used without a check.
db::Value D(const char* iso) { return *db::Date::parse(iso); }
// Turns a decimal literal such as "-1.5" into a parameter value. Like D, it relies on the text
// parsing.
db::Value N(const char* texto) { return *db::Decimal::parse(texto); }

// Builds one database per test and fills it with shared master data. Helper methods then add the
// rows of one family at a time, run the engine and read the results back. Entity 1 uses court code
// 7777777 and entity 2 uses 8888888.
struct Base {
    // Owned so the destructor can close it explicitly. The engine built by rodar borrows it by
    // reference, so an engine returned from rodar must not outlive this Base.
    std::unique_ptr<db::Connection> con;
    // Collects every message the engine shows. textos and the failure tests read it after each
    // run.
    shell::RecordingMessagePort msg;

    // The name gives each test its own database file, so tests never share rows or last numbers.
    explicit Base(const std::string& nome)
        : con(std::make_unique<db::Connection>(test::freshAccountingDatabase("familias-contabil-" + nome + ".fdb"))) {
        // The run year text '2025' matches the "2025" passed to the engine and the ANO '2025' used
        // by ultseq.
        exec("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, '2025')");
        // The responsible person's document '123.456.789-09' comes back in the payment rows as
        // DOCRESP "12345678909", with the punctuation gone.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CPF_CONT) VALUES (1, 'PREFEITURA', '7777777', "
             "'1', '123.456.789-09')");
        // The second entity has no CPF_CONT. Its rows exist only so the tests can check they are
        // left out or left alone.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '8888888', '2')");
        // 10 budget; 11 extra-budget on 3211 (processed unpaid commitments); 12 extra-budget on
        // 2188 (never a budget expense); 13 the other entity's.
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, RPROC) VALUES (10, 1, 'N', NULL, "
             "'6221101010000000000', NULL)");
        // RPROC 'S' on an extra-budget allocation: the commitment-reversal test expects reversal
        // 22, on this allocation, to be numbered as a budget expense.
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, RPROC) VALUES (11, 1, 'S', '321101', "
             "'6321101010000000000', 'S')");
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, RPROC) VALUES (12, 1, 'S', '218801', "
             "'2188101010000000000', NULL)");
        // This allocation belongs to entity 2. Anything built on it, such as commitment 4, is
        // expected to stay out of entity 1's numbering.
        exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, RPROC) VALUES (13, 2, 'N', NULL, NULL, NULL)");
        // The doubled quote checks that names with an apostrophe survive the SQL. INSMF
        // '12.345.678/0001-95' is expected back as the winner's document "12345678000195".
        exec("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (100, 'FORNECEDOR D''OESTE', 1, "
             "'12.345.678/0001-95')");
        // The commitments. Only commitment 1 (NEMPG 20) has a bidding: NUMLIC 1 leads through
        // CADLICITACAO to bidding 50 in liquidacoes. Commitment 2 (NEMPG 10) shares allocation 10,
        // and its lower number puts it before commitment 1 on equal dates.
        const struct {
            int pkemp, ficha, nempg;
            const char* numlic;
        } despes[] = {{1, 10, 20, "1"}, {2, 10, 10, nullptr}, {3, 12, 30, nullptr}, {4, 13, 40, nullptr},
                      {5, 11, 50, nullptr}};
        // All commitments are dated 02/01, worth 1000, of kind 'OR', with supplier 100. A null
        // NUMLIC marks a commitment without bidding.
        for (const auto& d : despes)
            exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, TPEM, CODIF, NUMLIC, PRODU) VALUES (?, ?, ?, "
                 "'2025-01-02', 1000, 'OR', 100, ?, ?)",
                 {d.pkemp, d.ficha, d.nempg, d.numlic ? db::Value(std::stoi(d.numlic)) : db::Value(),
                  "Empenho " + std::to_string(d.pkemp)});
    }
    // Closes the connection before the unique_ptr frees it. Each test's last queries have all
    // committed by then.
    ~Base() { con->close(); }

    // Every setup statement is committed at once, so the engine's own transactions on the same
    // connection see it.
    void exec(const std::string& sql, const std::vector<db::Value>& p = {}) { con->executeCommitted(sql, p); }
    // Each read gets a fresh committed transaction, so a check made after a run sees what that run
    // committed.
    db::Value valor(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        db::Value v = tr.queryValue(sql, p);
        tr.commit();
        return v;
    }
    // The cursor lives in the inner block so that it is closed before the transaction commits. The
    // rows are copied out first.
    Linhas linhas(const std::string& sql, const std::vector<db::Value>& p = {}) {
        db::Transaction tr = con->begin();
        Linhas r;
        {
            db::Cursor c = tr.query(sql, p);
            while (c.next())
                r.push_back(c.row());
        }
        tr.commit();
        return r;
    }
    // Returns a null value when the month has no last-number row. Several tests rely on that to
    // show that a run wrote nothing.
    db::Value ultseq(const std::string& mes, const std::string& tabela) {
        return valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = 7777777 AND ANO = '2025' AND MES = ? AND "
                     "TABELA = ?",
                     {mes, tabela});
    }
    // Counts only entity 1's rows. The table name is pasted into the SQL, so callers pass fixed
    // table names only.
    std::int64_t conta(const std::string& tabela) {
        return valor("SELECT COUNT(*) FROM " + tabela + " WHERE IDPESSOA = '7777777'").asInt();
    }

    // Runs the engine as the window does, with the given families chosen.
    TDmAtualiza rodar(const std::string& mes, const std::set<int>& familias,
                      const std::string& entidade = "001 - PREFEITURA") {
        // A new engine for each run, so no state carries over from one run to the next apart from
        // what is in the database.
        TDmAtualiza eng(*con, msg, "2025");
        // A short lock wait of 2 keeps a failing test from hanging.
        eng.EsperaTravaSegundos = 2;
        // Clearing the port first makes textos report only this run's messages.
        msg.shown.clear();
        // The month goes in both as the "MM - Mes " label and as a zero-based index: "03" gives 2.
        // The two false flags and the chosen family set are passed as given.
        eng._Confirmar(mes + " - Mes ", entidade, false, false, std::stoi(mes) - 1, familias);
        return eng;
    }
    // Message texts in the order they were shown. The tests compare them to the success text, or
    // to a refusal followed by kMsgErroAtualizacao.
    Textos textos() const {
        Textos r;
        for (const auto& s : msg.shown)
            r.push_back(s.text);
        return r;
    }

    // A failure provoked inside a family, once the table has received `depois` rows.
    void falharAoGravar(const std::string& tabela, const std::string& coluna, int valor) {
        // The exception's message 'falha provocada' is what TableFamilyFailingMidway looks for in
        // the first message shown.
        exec("CREATE EXCEPTION E_TESTE_FAMILIA 'falha provocada'");
        // The trigger aborts any insert or update that sets the column to exactly `valor`. For
        // example, SEQ 103 fails the third March row once February's last number is 100.
        exec("CREATE TRIGGER T_TESTE_FAMILIA FOR " + tabela + " BEFORE INSERT OR UPDATE AS BEGIN IF (NEW." + coluna +
             " = " + std::to_string(valor) + ") THEN EXCEPTION E_TESTE_FAMILIA; END");
    }

    // Liquidations of March 2025 with their items, invoices and fiscal documents.
    void liquidacoes() {
        // 17 characters of prefix plus 1200 'x' make a 1217-character history. The quantitative
        // test expects only the first 1000 of them back.
        const std::string longa = "Material D'Oeste " + std::string(1200, 'x');
        // NUMSUBA marks a reversal and names the instalment it reverses. 1/3 reverses 1/1, 2/3
        // reverses 2/2 and 2/4 reverses 2/5, each with a negative value. 1/2 is dated February.
        // 3/1 sits on allocation 12 and 4/1 belongs to entity 2.
        const struct {
            int pkemp, numsub;
            const char* numsuba;
            const char* data;
            const char* valor;
        } ls[] = {
            {2, 2, nullptr, "2025-03-05", "40"}, {2, 1, nullptr, "2025-03-10", "50"}, {1, 1, nullptr, "2025-03-10", "100"},
            {5, 1, nullptr, "2025-03-20", "60"}, {3, 1, nullptr, "2025-03-01", "10"}, {4, 1, nullptr, "2025-03-02", "10"},
            {1, 2, nullptr, "2025-02-20", "30"}, {2, 5, nullptr, "2025-03-01", "5"},  {1, 3, "1", "2025-03-25", "-10"},
            {2, 3, "2", "2025-03-12", "-2"},     {2, 4, "5", "2025-03-26", "-1"},
        };
        // Only liquidation 1/1 gets the long history. Every other one gets "Liquidação p/n
        // d'água", whose apostrophe checks quoting through to the output rows.
        for (const auto& l : ls)
            exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU) VALUES (?, ?, ?, ?, ?, ?)",
                 {l.pkemp, l.numsub, l.numsuba ? db::Value(std::stoi(l.numsuba)) : db::Value(), D(l.data), N(l.valor),
                  l.pkemp == 1 && l.numsub == 1 ? longa : "Liquidação " + std::to_string(l.pkemp) + "/" +
                                                              std::to_string(l.numsub) + " d'água"});
        // UN and KG carry court codes 7 and 3. Those codes are what UNIDMED holds, and they decide
        // the KG-before-UN order inside liquidation 1/1. Item unit "XX" has no row here, and the
        // test expects "0" for it.
        exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('UN', 'UNIDADE', '7')");
        exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('KG', 'QUILO', '3')");
        // Bidding 50 is the one reached from commitment 1. Its process 12, year 2024 and supplier
        // 100 ('V') are expected in the bidding columns of commitment 1's rows.
        exec("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (1, 50)");
        exec("INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, EMPRESA) VALUES (50, 12, '2024', 'PREGÃO ELETRÔNICO', 1)");
        exec("INSERT INTO PROLIC (NUMLIC, CODIF, STATUS) VALUES (50, 100, 'V')");
        // Liquidation 1/1 has two UN items (2×10 and 3×5) and one KG item (1.5×7). The test
        // expects them folded into one UN row (quantity 5.000, value 15.00) and one KG row. Object
        // codes such as "123456" come back as their first five characters, "12345".
        const struct {
            int pkemp, numliq, item;
            const char *qtd, *unit, *und, *cat, *obj;
            const char* itemlic;
        } itens[] = {
            {2, 2, 1, "4", "10", "UN", "1", "300001", nullptr}, {2, 1, 1, "1", "50", "UN", "2", "8", nullptr},
            {1, 1, 1, "2", "10", "UN", "1", "123456", "1"},     {1, 1, 2, "3", "5", "UN", "1", "123456", "1"},
            {1, 1, 3, "1.5", "7", "KG", "1", "123456", "1"},    {5, 1, 1, "6", "10", "XX", "4", "15", nullptr},
            {3, 1, 1, "1", "10", "UN", "1", "1", nullptr},      {4, 1, 1, "1", "10", "UN", "1", "1", nullptr},
            {1, 2, 1, "1", "30", "UN", "1", "1", nullptr},      {1, 3, 1, "-1", "10", "UN", "999", "99999", nullptr},
            {2, 3, 1, "-1", "2", "UN", "999", "99999", nullptr}, {2, 4, 1, "-1", "1", "UN", "999", "99999", nullptr},
        };
        // LOTELIC is '1' only for items that name a bidding item. Otherwise it is null, like
        // ITEMLIC.
        for (const auto& i : itens)
            exec("INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD, VLUNIT, UND, CATEG_DESP_TCE, OBJ_DESP_TCE, ITEMLIC, "
                 "LOTELIC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {i.pkemp, i.numliq, i.item, N(i.qtd), N(i.unit), i.und, i.cat, i.obj,
                  i.itemlic ? db::Value(std::stoi(i.itemlic)) : db::Value(), i.itemlic ? db::Value("1") : db::Value()});
    }

    // The invoices and other fiscal documents that the reversed-document family reads.
    void documentos() {
        // A reversal invoice of 2/3 with a null series. The reversed-document test expects it
        // first, as document "01"/"NINF" for 2.00.
        exec("INSERT INTO NOTA (PKEMP, NUMSUB, SEQ, NOTA, TIPOSERIE, SERIE, DTLAN, VALOR) VALUES (2, 3, 1, '900', '1', "
             "NULL, '2025-03-12 10:00', -2)");
        // A reversal invoice of 1/3 with an empty series, expected as "01"/"NINF" for 10.00. The
        // positive invoice of 1/1 below is expected to be left out.
        exec("INSERT INTO NOTA (PKEMP, NUMSUB, SEQ, NOTA, TIPOSERIE, SERIE, DTLAN, VALOR) VALUES (1, 3, 1, '555', '4', "
             "'', '2025-03-25', -10)");
        exec("INSERT INTO NOTA (PKEMP, NUMSUB, SEQ, NOTA, TIPOSERIE, SERIE, DTLAN, VALOR) VALUES (1, 1, 1, '554', '4', "
             "'1', '2025-03-10', 100)");
        // Only this negative VIEWLIQ_DOCFISCAL row is expected in the output. Row seq 2 has
        // TIPODOC '1' and row 4/1 belongs to entity 2, and both are expected to be skipped.
        exec("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC) "
             "VALUES (1, 3, 1, '3', '777', '2', 'A', '2025-03-25', -4)");
        exec("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC) "
             "VALUES (1, 3, 2, '1', '778', '2', 'A', '2025-03-25', -4)");
        exec("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, SEQ, TIPODOC, NUMDOC, TIPOSERIE, SERIE, DATADOC, VALORDOC) "
             "VALUES (4, 1, 1, '3', '779', '2', 'A', '2025-03-02', -4)");
    }

    // Annulments of commitments: 22 (02/03), then 21 and 20 of 15/03 by commitment number; 26
    // is of February; the others are not of this family.
    void anulacoes() {
        // All rows point at commitment 1 through PKEMPA. 22 (02/03) comes first. 21 (NEMPG 5, kind
        // DA) comes before 20 (NEMPG 21) on 15/03. 23 sits on allocation 12, 24 is of kind OR and
        // 25 belongs to entity 2, and the test expects none of the three to get a number.
        const struct {
            int pkemp, ficha, nempg;
            const char *tpem, *data, *valor;
        } as[] = {{20, 10, 21, "AN", "2025-03-15", "-30"}, {21, 10, 5, "DA", "2025-03-15", "-10"},
                  {22, 11, 50, "AN", "2025-03-02", "-5"},  {23, 12, 30, "AN", "2025-03-03", "-5"},
                  {24, 10, 20, "OR", "2025-03-04", "-1"},  {25, 13, 40, "AN", "2025-03-04", "-1"},
                  {26, 10, 22, "AN", "2025-02-10", "-7"}};
        for (const auto& a : as)
            exec("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, TPEM, CODIF) VALUES (?, 1, ?, ?, ?, "
                 "?, ?, 100)",
                 {a.pkemp, a.ficha, a.nempg, D(a.data), N(a.valor), a.tpem});
    }
    // The number the commitment-reversal family writes into DESPES itself. It is null while the
    // reversal is unnumbered.
    db::Value estorno(int pkemp) {
        return valor("SELECT ESTORNOSEQ_ORDCRONOL FROM DESPES WHERE PKEMP = ?", {pkemp});
    }

    // Payments of March: the cash and bank accounts, the instalments and their apportionment,
    // the daily rows they point at.
    void pagamentos() {
        // Bank account BB and cash account CX, each with one detail 'CONTAD'. The payment tests
        // expect BB rows as TIPOOPER "2" and CX rows as "1".
        exec("INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('BB', 1, '311201')");
        exec("INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('CX', 1, '311101')");
        exec("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KOVA, BALCO_TCE) VALUES ('BB', '2', '311201002', "
             "'1111119010000000000')");
        exec("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KOVA, BALCO_TCE) VALUES ('CX', '1', '311101001', "
             "'1111101010000000000')");
        // Revenue allocation 300 (not extra) and extra allocation 301. A discount retained into
        // 300 is expected as TIPOOPER "2", and one retained into 301 as "3".
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE) VALUES (300, 1, '1114', 'N', "
             "'6211101010000000000')");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE) VALUES (301, 1, '9999', 'S', "
             "'2188101010000000000')");
        // Instalments 1/1, 2/1, 2/2 and 3/1, all dated 01/03 with value 1.
        for (const auto& s : std::vector<std::vector<db::Value>>{{1, 1, 1}, {2, 1, 1}, {2, 2, 2}, {3, 1, 1}})
            exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTLAN, VALOR) VALUES (?, ?, ?, '2025-03-01', 1)", s);
        // The apportionment rows of the payments. Rows 2 and 3 are the discounts of row 1, with
        // FICHAREC set. CHEQORDR is expected back as the payment's CHEQORDR column.
        const struct {
            int id, empresa, pkemp, numsub;
            const char *data, *valor, *conta, *contad, *cheqn;
            int cheqordr;
            const char* ficharec;
        } rs[] = {
            {1, 1, 1, 1, "2025-03-12", "90", "BB", "2", "850001", 11, nullptr},
            {2, 1, 1, 1, "2025-03-12", "10", "BB", "2", "DESCONTO", 12, "300"},
            {3, 1, 1, 1, "2025-03-12", "5", "BB", "2", "DESCONTO", 14, "301"},
            {4, 1, 2, 1, "2025-03-12", "50", "CX", "1", "REC1", 51, nullptr},
            {5, 1, 2, 2, "2025-03-05", "20", "BB", "2", "850002", 52, nullptr},
            {6, 1, 3, 1, "2025-03-06", "10", "BB", "2", "850003", 53, nullptr}, // not a budget expense
            {7, 2, 4, 1, "2025-03-06", "10", "BB", "2", "850004", 54, nullptr}, // the other entity
            {8, 1, 1, 1, "2025-04-02", "10", "BB", "2", "850005", 55, nullptr}, // April
        };
        // NEMPG is always 0 here. Each row's ID is what PR_PAGAMENTOS.IDRATEIO and the reversals'
        // IDRATEIO_PAG refer to.
        for (const auto& r : rs)
            exec("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, VALOR, CONTA, CONTAD, CHEQN, "
                 "CHEQORDR, FICHAREC) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
                 {r.id, r.empresa, r.pkemp, r.numsub, D(r.data), N(r.valor), r.conta, r.contad, r.cheqn, r.cheqordr,
                  r.ficharec ? db::Value(std::stoi(r.ficharec)) : db::Value()});
        // Cash-book entry 14 has CHEQORD 12, which links discount row 2 (CHEQORDR 12) to daily
        // bank row 34. Entry 15 (CHEQORD 13) matches no apportionment row.
        exec("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, CHEQORD) VALUES (14, 'BB', '2', "
             "'2025-03-12', 10, 0, 12)");
        exec("INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, CHEQORD) VALUES (15, 'BB', '2', "
             "'2025-03-12', 3, 0, 13)");
    }
    // The daily rows the payments copy: the discount's own entry (14) holds the larger code.
    void diarioBanco(const std::string& mes = "03") {
        // All rows are written for the given month, so diarioBanco("02") leaves March without bank
        // rows. Rows 33 and 34 are discount entries of instalment 1/1, and row 35 is instalment
        // 2/2 with operation 16.
        const struct {
            int codigo, pkemp, numsub;
            const char *tipo, *desconto;
            int reg;
        } ds[] = {{31, 1, 1, "3", "N", 13}, {33, 1, 1, "3", "S", 15}, {34, 1, 1, "3", "S", 14}, {35, 2, 2, "16", "N", 16}};
        for (const auto& d : ds)
            exec("INSERT INTO PR_MOVIMENTODIARIOBANCO (IDPESSOA, CODIGO, ANO, MES, PKEMP, NUMSUB, TIPOOPER, DESCONTO, "
                 "CONSIGNA, ORDCAIREG) VALUES ('7777777', ?, 2025, ?, ?, ?, ?, ?, 'N', ?)",
                 {d.codigo, mes, d.pkemp, d.numsub, d.tipo, d.desconto, d.reg});
        // Daily cash row 5 for instalment 2/1. The payments test expects the cash payment row 4 to
        // carry SEQ_CAIXABANCO 5.
        exec("INSERT INTO PR_MOVIMENTODIARIOCAIXA (IDPESSOA, CODIGO, ANO, MES, PKEMP, NUMSUB, TIPOOPER, DESCONTO, "
             "CONSIGNA, ORDCAIREG) VALUES ('7777777', 5, 2025, ?, 2, 1, '3', 'N', 'N', 20)",
             {mes});
    }
    // Reversals of March: the payment of instalment 1/1 and its discount by instalment 1/2, and
    // the payment of commitment 2 by its annulment 30.
    void estornosPagamento() {
        // Instalment 1/2 reverses 1/1 on 20/03. The DESCSUB row reverses its discount into
        // allocation 300.
        exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DTLAN, VALOR) VALUES (1, 2, 1, 1, '2025-03-20', -100)");
        exec("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 2, 300, 'S', -10)");
        // Commitment 30 annuls commitment 2 (PKEMPA 2) on 18/03 for -20. The reversal test expects
        // it to reverse payment 2, the cash payment of instalment 2/1.
        exec("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, TPEM) VALUES (30, 2, 10, 10, "
             "'2025-03-18', -20, 'DA')");
        // Apportionment rows 20 and 21 belong to instalment 1/2 and reverse the payment of 1/1 and
        // its discount. Row 22 belongs to annulment 30.
        const struct {
            int id, pkemp, numsub;
            const char *data, *valor, *conta, *contad, *cheqn;
            const char* ficharec;
        } rs[] = {{20, 1, 2, "2025-03-20", "-90", "BB", "2", "850001", nullptr},
                  {21, 1, 2, "2025-03-20", "-10", "BB", "2", "DESCONTO", "300"},
                  {22, 30, 1, "2025-03-18", "-20", "CX", "1", "REC1", nullptr}};
        for (const auto& r : rs)
            exec("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, VALOR, CONTA, CONTAD, CHEQN, "
                 "FICHAREC) VALUES (?, 1, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                 {r.id, r.pkemp, r.numsub, D(r.data), N(r.valor), r.conta, r.contad, r.cheqn,
                  r.ficharec ? db::Value(std::stoi(r.ficharec)) : db::Value()});
    }
};

// Null shows as "<null>", so in the row comparisons a missing value never matches an empty string.
std::string texto(const db::Value& v) { return v.isNull() ? "<null>" : v.asString(); }

} // namespace

// ---- 1. Quantitative liquidations --------------------------------------------------------

TEST(DbFamiliasContabil, QuantitativeLiquidationsGroupItemsAndFollowTheDates) {
    // Family 1 only, over the liquidations of March.
    Base b("quant");
    b.liquidacoes();
    b.rodar("03", {1});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto r = b.linhas(
        "SELECT SEQ, ANO, PKEMP, NUMSUB, MES, CATEG_DESP, OBJETO_DESP, IDPESSOA_LIC, NUMPRO_LIC, ANO_LIC, MODALI_LIC, "
        "LOTE_LIC, ITEM_LIC, TIPODOC_VENCEDOR, DOC_VENCEDOR, UNIDMED, QTDE, VLITEM, VLDESCO, HISTO_ITEM, SEQ_ENTRADA, "
        "ANO_ENTRADA, QTDE_ENTRADA FROM PR_VIEWLIQ_QUANT WHERE IDPESSOA = '7777777' ORDER BY SEQ");
    // By date (05/03, 10/03, 20/03), commitment number (10 before 20), then the item
    // attributes: the kilograms (court unit 3) before the units (7) of liquidation 1/1.
    struct Esperado {
        int pkemp, numsub;
        const char *categ, *objeto, *unidade, *qtde, *valor;
    };
    // Rows for 3/1 (allocation 12), 4/1 (entity 2), 1/2 (February) and the negative reversals are
    // all expected to be absent. The KG row's value 7.00 is its one unit value, and the UN row's
    // 15.00 is 10 + 5.
    const Esperado es[] = {{2, 2, "1", "30000", "7", "4.000", "10.00"},
                           {2, 1, "2", "8", "7", "1.000", "50.00"},
                           {1, 1, "1", "12345", "3", "1.500", "7.00"},
                           {1, 1, "1", "12345", "7", "5.000", "15.00"},
                           {5, 1, "4", "15", "0", "6.000", "10.00"}};
    // Exactly five rows, so any extra or missing liquidation fails here before the per-row checks.
    ASSERT_EQ(r.size(), std::size(es));
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        // SEQ is expected to run 1 to 5 in the row order above, with no gaps.
        EXPECT_EQ(r[i][0].asInt(), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(r[i][1].asInt(), 2025);
        EXPECT_EQ(r[i][2].asInt(), es[i].pkemp);
        EXPECT_EQ(r[i][3].asInt(), es[i].numsub);
        EXPECT_EQ(r[i][4].asString(), "03");
        EXPECT_EQ(r[i][5].asString(), es[i].categ);
        EXPECT_EQ(r[i][6].asString(), es[i].objeto);
        EXPECT_EQ(r[i][15].asString(), es[i].unidade);
        EXPECT_EQ(r[i][16].asDecimal().toString(), es[i].qtde);
        EXPECT_EQ(r[i][17].asDecimal().toString(), es[i].valor) << "the sum of the unit values";
        // The column indexes follow the SELECT list: 18 is VLDESCO, and 20 to 22 are the entry
        // columns, which are expected empty or zero for every row.
        EXPECT_EQ(r[i][18].asDecimal().toString(), "0.00");
        EXPECT_EQ(r[i][20].asString(), "");
        EXPECT_EQ(r[i][21].asString(), "");
        EXPECT_EQ(r[i][22].asDecimal().toString(), "0.000");
    }
    // The bidding of commitment 1: entity, process, year, modality of a "PREGÃO", lot, item and
    // the winner's document.
    const Textos licitacao{"7777777", "12", "2024", "6", "1", "1", "3", "12345678000195"};
    // Rows 2 and 3 are liquidation 1/1, the only one whose commitment has a bidding. Columns 7 to
    // 14 are checked against the expected texts.
    for (std::size_t i : {2u, 3u})
        for (std::size_t c = 0; c < licitacao.size(); ++c)
            EXPECT_EQ(r[i][7 + c].asString(), licitacao[c]) << i << "/" << c;
    EXPECT_TRUE(r[0][7].isNull()) << "a commitment without bidding";
    EXPECT_EQ(r[0][19].asString(), "Liquidação 2/2 d'água");
    // 1000 - 17 'x' follow the 17-character prefix, which makes exactly 1000 characters.
    EXPECT_EQ(r[2][19].asString(), "Material D'Oeste " + std::string(1000 - 17, 'x')) << "the first 1,000 characters";
    // The month's last number is the count of rows written, 5.
    EXPECT_EQ(b.ultseq("03", "LIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 5);
}

// The same checks are repeated for families 1 and 6, each on a fresh database. February's table
// row holds number 12, and March has 5 and 3 rows respectively.
TEST(DbFamiliasContabil, FirstNumberOfTheTableFamiliesComesFromTheLastNumbersOrFromTheTable) {
    // Per family: the table, its key, how to put a number in February, and how many rows March has.
    struct Caso {
        int familia;
        const char* tabela;
        const char* chave;
        const char* coluna;
        const char* fevereiro; // a February row of the entity
        int linhasMarco;
    };
    const Caso casos[] = {
        {1, "PR_VIEWLIQ_QUANT", "LIQUIDACAOQUANTITATIVAEMPENHO", "SEQ",
         "INSERT INTO PR_VIEWLIQ_QUANT (IDPESSOA, SEQ, ANO, MES) VALUES ('7777777', 12, 2025, '02')", 5},
        {6, "PR_ESTORNODOCUMENTOFISCALLIQUID", "ESTORNODOCUMENTOFISCALLIQUIDACAO", "CODIGO",
         "INSERT INTO PR_ESTORNODOCUMENTOFISCALLIQUID (IDPESSOA, CODIGO, ANO, MES) VALUES ('7777777', 12, 2025, '02')",
         3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // Only March rows of entity 1 are read, in number order, so February's row 12 and entity
        // 2's row never appear in the list.
        const std::string sel = std::string("SELECT ") + c.coluna + " FROM " + c.tabela +
                                " WHERE IDPESSOA = '7777777' AND MES = '03' ORDER BY 1";
        auto numeros = [&](Base& b) {
            std::vector<std::int64_t> r;
            for (const auto& l : b.linhas(sel))
                r.push_back(l[0].asInt());
            return r;
        };
        // Builds the expected run de, de+1, ... with as many numbers as March has rows. For family
        // 6, seguidos(41) is 41, 42, 43.
        auto seguidos = [&](int de) {
            std::vector<std::int64_t> r;
            for (int i = 0; i < c.linhasMarco; ++i)
                r.push_back(de + i);
            return r;
        };
        {
            Base b(std::string("primeiro-") + c.tabela);
            b.liquidacoes();
            b.documentos();
            // Gives liquidation 1/1 a number, as the reversed-document test does.
            b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 7 WHERE PKEMP = 1 AND NUMSUB = 1");
            // The other entity's numbers and an earlier year's do not count.
            const std::string outra = std::string(c.fevereiro).replace(std::string(c.fevereiro).find("7777777"), 7,
                                                                        "8888888");
            b.exec(outra);
            b.rodar("03", {c.familia});
            // With only entity 2's row 12 present, entity 1 starts at 1.
            EXPECT_EQ(numeros(b), seguidos(1)) << "first run of the year";
            // Entity 1's own February row 12 makes the next run start at 13.
            b.exec(c.fevereiro);
            b.rodar("03", {c.familia});
            EXPECT_EQ(numeros(b), seguidos(13)) << "the table's largest number of the earlier months";
            // A last number of 40 recorded for January outranks the table's 12, so numbering
            // starts at 41.
            b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '01', ?, "
                   "40)",
                   {c.chave});
            b.rodar("03", {c.familia});
            EXPECT_EQ(numeros(b), seguidos(41)) << "the last number recorded for the earlier months wins";
            // The month's last number is 40 plus March's row count: 45 for family 1, 43 for family
            // 6.
            EXPECT_EQ(b.ultseq("03", c.chave).asInt(), 40 + c.linhasMarco);
            EXPECT_EQ(b.valor(std::string("SELECT COUNT(*) FROM ") + c.tabela + " WHERE IDPESSOA = '8888888'").asInt(),
                      1);
        }
    }
}

TEST(DbFamiliasContabil, QuantitativeReversalsPointAtEveryRowOfTheLiquidationTheyReverse) {
    // Families 1 and 2 run together, so the reversals can point at the quantitative rows written
    // in the same run.
    Base b("quant-estorno");
    b.liquidacoes();
    b.rodar("03", {1, 2});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto r = b.linhas("SELECT SEQ, ANO, SEQORIG, ANOORIG, PKEMP, NUMSUB, ITEM, MES, QTDE, VLITEM, VLDESCO, MOTIVO "
                            "FROM PR_VIEWLIQ_QUANTEST WHERE IDPESSOA = '7777777' ORDER BY SEQ");
    // 12/03 reversal 2/3 of liquidation 2/2 (quantitative row 1); 25/03 reversal 1/3 of 1/1,
    // which has two quantitative rows (3 and 4); reversal 2/4 reverses a liquidation without
    // items, so it has no row to point at and is not numbered.
    ASSERT_EQ(r.size(), 3u);
    // Each row lists commitment, instalment, SEQORIG and SEQ. Reversal 1/3 gets two rows because
    // liquidation 1/1 has two quantitative rows (3 and 4), but ITEM is 1 in both.
    const int esperado[][4] = {{2, 3, 1, 1}, {1, 3, 3, 2}, {1, 3, 4, 3}};
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i][4].asInt(), esperado[i][0]);
        EXPECT_EQ(r[i][5].asInt(), esperado[i][1]);
        EXPECT_EQ(r[i][2].asInt(), esperado[i][2]);
        EXPECT_EQ(r[i][0].asInt(), esperado[i][3]);
        EXPECT_EQ(r[i][3].asInt(), 2025);
        EXPECT_EQ(r[i][6].asInt(), 1);
        EXPECT_EQ(r[i][7].asString(), "03");
        // Every reversal item in liquidacoes has quantity -1, and every row is expected to show
        // -1.000.
        EXPECT_EQ(r[i][8].asDecimal().toString(), "-1.000");
        EXPECT_EQ(r[i][10].asDecimal().toString(), "0.00");
    }
    // Reversal 2/3's item has unit value 2.
    EXPECT_EQ(r[0][9].asDecimal().toString(), "2.00");
    EXPECT_EQ(r[1][11].asString(), "Liquidação 1/3 d'água");
    // Three reversal rows, so the last number is 3. Reversal 2/4 gets no number.
    EXPECT_EQ(b.ultseq("03", "ESTORNOLIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 3);
}

// ---- 6. Reversed fiscal documents --------------------------------------------------------

TEST(DbFamiliasContabil, ReversedDocumentsOfTheMonthFollowTheReversalDates) {
    Base b("docfiscal");
    b.liquidacoes();
    b.documentos();
    // Liquidation 1/1 has LIQSEQ 7, so both documents reversing it through 1/3 show LIQSEQ 7.
    // Reversal 2/3 reverses 2/2, which has no number, and is expected with 0.
    b.exec("UPDATE VIEWLIQ SET LIQSEQ_ORDCRONOL = 7 WHERE PKEMP = 1 AND NUMSUB = 1");
    b.rodar("03", {6});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // VLESTORNO is expected positive (2.00, 10.00, 4.00), although the source values are negative.
    const auto r = b.linhas("SELECT CODIGO, ANO, MES, LIQSEQ, ANOLIQSEQ, IDPESSOAORIGEM, TIPODOC, NRDOCUMENTO, "
                            "TIPOSERIE, DESCR_TIPOSERIE, VLESTORNO, PKEMP, NUMSUB, TABELA FROM "
                            "PR_ESTORNODOCUMENTOFISCALLIQUID WHERE IDPESSOA = '7777777' ORDER BY CODIGO");
    // Positive invoices, documents of type 1 and the other entity's are left out.
    const Textos esperado[] = {
        {"1", "2025", "03", "0", "2025", "7777777", "01", "900", "1", "NINF", "2.00", "2", "3", "NOTA"},
        {"2", "2025", "03", "7", "2025", "7777777", "01", "555", "4", "NINF", "10.00", "1", "3", "NOTA"},
        {"3", "2025", "03", "7", "2025", "7777777", "3", "777", "2", "A", "4.00", "1", "3", "VIEWLIQ_DOCFISCAL"},
    };
    ASSERT_EQ(r.size(), std::size(esperado));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Textos t;
        for (const auto& v : r[i])
            t.push_back(texto(v));
        EXPECT_EQ(t, esperado[i]) << i;
    }
    EXPECT_EQ(b.ultseq("03", "ESTORNODOCUMENTOFISCALLIQUIDACAO").asInt(), 3);
}

TEST(DbFamiliasContabil, TableFamiliesRerunTheSameDeleteLaterMonthsAndLeaveEmptyMonthsAlone) {
    // Runs families 1, 2 and 6 across months to check re-runs, empty months and renumbering of a
    // later month.
    Base b("reexecucao");
    b.liquidacoes();
    b.documentos();
    const int familias[] = {1, 2, 6};
    const char* const tabelas[] = {"PR_VIEWLIQ_QUANT", "PR_VIEWLIQ_QUANTEST", "PR_ESTORNODOCUMENTOFISCALLIQUID"};
    auto tudo = [&] {
        std::vector<Linhas> r;
        for (const char* t : tabelas)
            r.push_back(b.linhas(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3"));
        return r;
    };
    const std::set<int> todas(std::begin(familias), std::end(familias));
    b.rodar("03", todas);
    const auto primeira = tudo();
    // A second identical run must reproduce every row and number.
    b.rodar("03", todas);
    EXPECT_EQ(tudo(), primeira) << "a month run again gets the same rows and numbers";

    // April is empty: nothing written, March's rows and last numbers stay.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '04', "
           "'LIQUIDACAOQUANTITATIVAEMPENHO', 9)");
    b.rodar("04", todas);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(tudo(), primeira);
    EXPECT_EQ(b.ultseq("04", "LIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 9) << "an earlier run's row of the month stays";
    // Family 6 gets no April last-number row at all.
    EXPECT_TRUE(b.ultseq("04", "ESTORNODOCUMENTOFISCALLIQUIDACAO").isNull());

    // February run again, now that its liquidation 1/2 has items: February is numbered first and
    // March again after it, nothing of March is lost; the other entity's rows are never touched.
    b.exec("INSERT INTO PR_VIEWLIQ_QUANT (IDPESSOA, SEQ, ANO, MES) VALUES ('8888888', 1, 2025, '03')");
    const auto marcoAntes = b.linhas("SELECT SEQ, PKEMP, NUMSUB, CATEG_DESP, UNIDMED FROM PR_VIEWLIQ_QUANT WHERE "
                                     "IDPESSOA = '7777777' AND MES = '03' ORDER BY SEQ");
    const auto estornosAntes =
        b.linhas("SELECT SEQ, SEQORIG, PKEMP, NUMSUB FROM PR_VIEWLIQ_QUANTEST WHERE IDPESSOA = '7777777' ORDER BY SEQ");
    const auto docsAntes = b.linhas("SELECT * FROM PR_ESTORNODOCUMENTOFISCALLIQUID WHERE IDPESSOA = '7777777' ORDER "
                                    "BY CODIGO");
    ASSERT_EQ(marcoAntes.size(), 5u);
    ASSERT_EQ(estornosAntes.size(), 3u);
    // Running February numbers its single quantitative row (liquidation 1/2) as 1. March is then
    // renumbered 2 to 6 after it.
    b.rodar("02", todas);
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto quant = b.linhas("SELECT SEQ, PKEMP, NUMSUB, CATEG_DESP, UNIDMED, MES FROM PR_VIEWLIQ_QUANT WHERE "
                                "IDPESSOA = '7777777' ORDER BY SEQ");
    ASSERT_EQ(quant.size(), 6u);
    EXPECT_EQ(quant[0][0].asInt(), 1);
    EXPECT_EQ(quant[0][1].asInt(), 1);
    EXPECT_EQ(quant[0][2].asInt(), 2);
    EXPECT_EQ(quant[0][5].asString(), "02");
    for (std::size_t i = 0; i < marcoAntes.size(); ++i) {
        SCOPED_TRACE(i);
        // Each March row keeps its commitment, instalment, category and unit, and only moves up by
        // one.
        EXPECT_EQ(quant[i + 1][0].asInt(), marcoAntes[i][0].asInt() + 1) << "March follows February's one row";
        for (std::size_t c = 1; c < 5; ++c)
            EXPECT_EQ(quant[i + 1][c], marcoAntes[i][c]);
        EXPECT_EQ(quant[i + 1][5].asString(), "03");
    }
    // February ends at 1 and March at 1 + 5 = 6.
    EXPECT_EQ(b.ultseq("02", "LIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 1);
    EXPECT_EQ(b.ultseq("03", "LIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 6);
    // The reversals of March point at the reversed rows' new numbers.
    const auto estornos =
        b.linhas("SELECT SEQ, SEQORIG, PKEMP, NUMSUB FROM PR_VIEWLIQ_QUANTEST WHERE IDPESSOA = '7777777' ORDER BY SEQ");
    ASSERT_EQ(estornos.size(), estornosAntes.size());
    for (std::size_t i = 0; i < estornos.size(); ++i) {
        // Reversal numbers are unchanged, but each SEQORIG moves by one to follow the renumbered
        // liquidation row.
        EXPECT_EQ(estornos[i][0], estornosAntes[i][0]);
        EXPECT_EQ(estornos[i][1].asInt(), estornosAntes[i][1].asInt() + 1);
        EXPECT_EQ(estornos[i][2], estornosAntes[i][2]);
        EXPECT_EQ(estornos[i][3], estornosAntes[i][3]);
    }
    // Family 6 has no February rows, so its March rows come back identical.
    EXPECT_EQ(b.linhas("SELECT * FROM PR_ESTORNODOCUMENTOFISCALLIQUID WHERE IDPESSOA = '7777777' ORDER BY CODIGO"),
              docsAntes);
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_VIEWLIQ_QUANT WHERE IDPESSOA = '8888888'").asInt(), 1);
}

TEST(DbFamiliasContabil, TableFamilyFailingMidwayKeepsTheMonthAsItWas) {
    // Runs families 1 and 6, then makes the re-run fail partway through family 1.
    Base b("falha-tabela");
    b.liquidacoes();
    b.documentos();
    b.rodar("03", {1, 6});
    const Linhas antes = b.linhas("SELECT * FROM PR_VIEWLIQ_QUANT ORDER BY SEQ");
    const Linhas docsAntes = b.linhas("SELECT * FROM PR_ESTORNODOCUMENTOFISCALLIQUID ORDER BY CODIGO");
    ASSERT_EQ(antes.size(), 5u);
    // The March data changes, and the third insertion fails.
    b.exec("UPDATE VIEWLIQ_ITEM SET QTD = 9 WHERE PKEMP = 2 AND NUMLIQ = 2");
    b.exec("UPDATE NOTA SET VALOR = -3 WHERE PKEMP = 2 AND NUMSUB = 3");
    // February's last number of 100 makes March start at 101. The trigger fires on SEQ 103, the
    // third insertion.
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '02', "
           "'LIQUIDACAOQUANTITATIVAEMPENHO', 100)");
    b.falharAoGravar("PR_VIEWLIQ_QUANT", "SEQ", 103);
    // The engine is kept so its UltimaExecucaoOk can be checked after the failure.
    TDmAtualiza eng = b.rodar("03", {1, 6});
    ASSERT_EQ(b.msg.shown.size(), 2u);
    EXPECT_NE(b.msg.shown[0].text.find("falha provocada"), std::string::npos) << b.msg.shown[0].text;
    EXPECT_EQ(b.msg.shown[1].text, kMsgErroAtualizacao);
    EXPECT_FALSE(eng.UltimaExecucaoOk());
    // The existing March rows are still there and unchanged, so the deletion of the month was
    // rolled back with the insertions.
    EXPECT_EQ(b.linhas("SELECT * FROM PR_VIEWLIQ_QUANT ORDER BY SEQ"), antes) << "deletion and insertions undone";
    // The last number stays at 5, not 105.
    EXPECT_EQ(b.ultseq("03", "LIQUIDACAOQUANTITATIVAEMPENHO").asInt(), 5);
    // Family 6 still shows 2.00 for the 2/3 invoice, not 3.00.
    EXPECT_EQ(b.linhas("SELECT * FROM PR_ESTORNODOCUMENTOFISCALLIQUID ORDER BY CODIGO"), docsAntes)
        << "the families after the failure do not run";
}

// ---- 3. Commitment reversals -------------------------------------------------------------

TEST(DbFamiliasContabil, CommitmentReversalsAreNumberedInPlaceAndContinueAcrossMonths) {
    Base b("anulacao");
    // Only the DESPES reversal rows. Family 3 writes its numbers into DESPES itself.
    b.anulacoes();
    // February holds only reversal 26, which gets 1.
    b.rodar("02", {3});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.estorno(26).asInt(), 1);
    b.rodar("03", {3});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // 02/03, then the two of 15/03 by commitment number (5 before 21).
    EXPECT_EQ(b.estorno(22).asInt(), 2) << "an extra-budget allocation on 3211 is a budget expense";
    EXPECT_EQ(b.estorno(21).asInt(), 3) << "kind DA";
    EXPECT_EQ(b.estorno(20).asInt(), 4);
    for (int fora : {23, 24, 25})
        EXPECT_TRUE(b.estorno(fora).isNull()) << fora;
    EXPECT_EQ(b.ultseq("02", "ESTORNOEMPENHO").asInt(), 1);
    EXPECT_EQ(b.ultseq("03", "ESTORNOEMPENHO").asInt(), 4);

    // Run again, the same numbers; a corrected February number moves March.
    b.rodar("03", {3});
    EXPECT_EQ(b.estorno(20).asInt(), 4);
    // With February's last number corrected to 60, March becomes 61, 62, 63, and 26's own number
    // stays 1.
    b.exec("UPDATE PR_SEQGERENCIA SET ULTSEQ = 60 WHERE MES = '02' AND TABELA = 'ESTORNOEMPENHO'");
    b.rodar("03", {3});
    EXPECT_EQ(b.estorno(22).asInt(), 61);
    EXPECT_EQ(b.estorno(20).asInt(), 63);
    EXPECT_EQ(b.estorno(26).asInt(), 1) << "February keeps its number";

    // No last number recorded: the largest number of the earlier months.
    b.exec("DELETE FROM PR_SEQGERENCIA");
    b.exec("UPDATE DESPES SET ESTORNOSEQ_ORDCRONOL = 17 WHERE PKEMP = 26");
    b.rodar("03", {3});
    EXPECT_EQ(b.estorno(22).asInt(), 18);

    // April has none: nothing changes.
    b.rodar("04", {3});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_TRUE(b.ultseq("04", "ESTORNOEMPENHO").isNull());
}

TEST(DbFamiliasContabil, UnnumberedEarlierReversalAbortsTheRun) {
    // Reversal 26 of February is left unnumbered before March runs.
    Base b("anulacao-precheck");
    b.anulacoes();
    b.liquidacoes();
    b.documentos();
    // The pre-check refuses March because February holds an unnumbered reversal. The message names
    // month 2, and family 6 is not reached.
    TDmAtualiza eng = b.rodar("03", {3, 6});
    EXPECT_EQ(b.textos(), (Textos{std::string("Anulação de Empenho com código sequencial nulo para o mês 2") + "\r\r" + kMsgErroAtualizacao}));
    EXPECT_EQ(eng.Erros, 1);
    EXPECT_TRUE(b.estorno(22).isNull());
    // No last number of any table or month is written by the refused run.
    EXPECT_EQ(b.valor("SELECT COUNT(*) FROM PR_SEQGERENCIA").asInt(), 0);
    EXPECT_EQ(b.conta("PR_ESTORNODOCUMENTOFISCALLIQUID"), 0) << "the families after an abort do not run";
    // January has no reversal and February is numbered: March runs.
    b.rodar("02", {3});
    b.rodar("03", {3});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    EXPECT_EQ(b.estorno(20).asInt(), 4);
}

TEST(DbFamiliasContabil, InPlaceFamilyFailingMidwayLeavesNoNumber) {
    Base b("anulacao-falha");
    b.anulacoes();
    // Reversal 26 is numbered 1 with no last-number row, so March starts at 2.
    b.exec("UPDATE DESPES SET ESTORNOSEQ_ORDCRONOL = 1 WHERE PKEMP = 26");
    // The trigger aborts the update that would give number 3, the second March reversal. Reversal
    // 21 is the one dated 15/03 with the lower commitment number.
    b.falharAoGravar("DESPES", "ESTORNOSEQ_ORDCRONOL", 3);
    b.rodar("03", {3});
    EXPECT_EQ(b.textos().back(), kMsgErroAtualizacao);
    // Even 22, numbered 2 before the failure, is expected back as null.
    for (int pkemp : {20, 21, 22})
        EXPECT_TRUE(b.estorno(pkemp).isNull()) << pkemp;
    EXPECT_TRUE(b.ultseq("03", "ESTORNOEMPENHO").isNull());
}

// ---- 15 and 16. Payments and their reversals ---------------------------------------------

TEST(DbFamiliasContabil, PaymentsCopyTheLiquidationAndDailyNumbers) {
    // Payments of March, with the bank and cash daily rows present.
    Base b("pagamentos");
    b.liquidacoes();
    b.pagamentos();
    b.diarioBanco();
    // Family 4 is run for February before March, as every payment test does.
    b.rodar("02", {4});
    // The liquidations of the month are numbered by the same run, before the payments.
    b.rodar("03", {4, 15});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    // Reads the number each liquidation got in the run, so the expected SEQLIQ follows whatever
    // family 4 assigned.
    const auto liq = [&](int pkemp, int numsub) {
        return b.valor("SELECT LIQSEQ_ORDCRONOL FROM VIEWLIQ WHERE PKEMP = ? AND NUMSUB = ?", {pkemp, numsub})
            .asString();
    };
    // DTLAN is expected as dd/mm/yyyy text. Rows 6, 7 and 8 (allocation 12, entity 2, April) are
    // expected to be absent.
    const auto r = b.linhas("SELECT CODIGO, ANO, TIPOOPER, SEQLIQ, ANOLIQ, IDPESSOALIQ, DTLAN, VALOR, SEQ_CAIXABANCO, "
                            "ANO_CAIXABANCO, TIPODOCRESP, DOCRESP, MES, IDRATEIO, PKEMP, NUMSUB, CHEQORDR, FICHADESCO "
                            "FROM PR_PAGAMENTOS WHERE IDPESSOA = '7777777' ORDER BY CODIGO");
    // By date, commitment number (10 before 20), instalment and apportionment row.
    const Textos esperado[] = {
        {"1", "2025", "2", liq(2, 2), "2025", "7777777", "05/03/2025", "20.00", "0", "2025", "2", "12345678909", "03",
         "5", "2", "2", "52", "0"},
        {"2", "2025", "1", liq(2, 1), "2025", "7777777", "12/03/2025", "50.00", "5", "2025", "2", "12345678909", "03",
         "4", "2", "1", "51", "0"},
        {"3", "2025", "2", liq(1, 1), "2025", "7777777", "12/03/2025", "90.00", "31", "2025", "2", "12345678909", "03",
         "1", "1", "1", "11", "0"},
        {"4", "2025", "2", liq(1, 1), "2025", "7777777", "12/03/2025", "10.00", "34", "2025", "2", "12345678909", "03",
         "2", "1", "1", "12", "300"},
        {"5", "2025", "3", liq(1, 1), "2025", "7777777", "12/03/2025", "5.00", "0", "2025", "2", "12345678909", "03",
         "3", "1", "1", "14", "301"},
    };
    ASSERT_EQ(r.size(), std::size(esperado));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Textos t;
        for (const auto& v : r[i])
            t.push_back(texto(v));
        EXPECT_EQ(t, esperado[i]) << i;
    }
    // Ensures family 4 actually numbered liquidation 1/1 in this run, so the SEQLIQ comparisons
    // cannot pass on two empty strings.
    EXPECT_NE(liq(1, 1), "");
    // Five payments, so the last number is 5.
    EXPECT_EQ(b.ultseq("03", "PAGAMENTO").asInt(), 5);
}

TEST(DbFamiliasContabil, PaymentReversalsPointAtThePaymentsTheyReverse) {
    Base b("pagamentos-estorno");
    b.liquidacoes();
    b.pagamentos();
    b.diarioBanco();
    b.estornosPagamento();
    // Families 4, 15 and 16 run in one March run, after February's family 4.
    b.rodar("02", {4});
    b.rodar("03", {4, 15, 16});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    const auto r = b.linhas("SELECT CODIGO, ANO, CODPAG, TIPOOPER, DTLAN, VALOR, MES, IDRATEIO, PKEMP, NUMSUB, NUMSUBA, "
                            "IDRATEIO_PAG FROM PR_PAGAMENTOS_EST WHERE IDPESSOA = '7777777' ORDER BY CODIGO");
    // 18/03: the annulment of commitment 2 reverses its first payment (row 4, payment 2, cash);
    // 20/03: the reversal of instalment 1/1 (payment 3) and of its discount (payment 4).
    const Textos esperado[] = {
        {"1", "2025", "2", "1", "18/03/2025", "20.00", "03", "22", "30", "1", "2", "4"},
        {"2", "2025", "3", "2", "20/03/2025", "90.00", "03", "20", "1", "2", "1", "1"},
        {"3", "2025", "4", "2", "20/03/2025", "10.00", "03", "21", "1", "2", "1", "1"},
    };
    ASSERT_EQ(r.size(), std::size(esperado));
    for (std::size_t i = 0; i < r.size(); ++i) {
        Textos t;
        for (const auto& v : r[i])
            t.push_back(texto(v));
        EXPECT_EQ(t, esperado[i]) << i;
    }
    // Three reversal rows, so the last number is 3.
    EXPECT_EQ(b.ultseq("03", "ESTORNOPAGAMENTO").asInt(), 3);
    // Run again: the same rows.
    const auto antes = b.linhas("SELECT * FROM PR_PAGAMENTOS_EST ORDER BY CODIGO");
    // Without family 4, a re-run of families 15 and 16 must reproduce the reversal rows exactly.
    b.rodar("03", {15, 16});
    EXPECT_EQ(b.linhas("SELECT * FROM PR_PAGAMENTOS_EST ORDER BY CODIGO"), antes);
}

TEST(DbFamiliasContabil, PaymentPreChecksSkipOnlyTheirOwnFamily) {
    struct Caso {
        const char* nome;
        bool banco, liquidar, outraEntidade;
        Textos esperado;
    };
    // The refusal texts of the payment families. A refused payment family is followed by the
    // payment-reversal family refusing with semPag.
    const std::string semBanco = "Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.";
    const std::string semLiq = "Execute a atualização de sequência de Liquidação para o mês.";
    const std::string semPag = "Execute a atualização de sequência de Pagamentos para o mês.";
    // Each case removes one precondition. With no daily bank rows, or with liquidations never
    // numbered, family 15 refuses. Entity 2's March payment row is expected not to count for
    // entity 1.
    const Caso casos[] = {
        {"sem-banco", false, true, false, {semBanco, semPag, kMsgErroAtualizacao}},
        {"sem-liquidacao", true, false, false, {semLiq, semPag, kMsgErroAtualizacao}},
        // Another entity's payments of the month do not stand for this entity's.
        {"outra-entidade", false, true, true, {semBanco, semPag, kMsgErroAtualizacao}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Base b(std::string("pagamentos-") + c.nome);
        b.liquidacoes();
        b.pagamentos();
        b.estornosPagamento();
        b.anulacoes();
        // Numbering February's reversal 26 lets family 3 pass its pre-check in March.
        b.exec("UPDATE DESPES SET ESTORNOSEQ_ORDCRONOL = 1 WHERE PKEMP = 26");
        if (c.banco) b.diarioBanco();
        if (c.liquidar) {
            // Family 4 numbers the liquidations for February and then for March, which is the
            // precondition whose absence "sem-liquidacao" tests.
            b.rodar("02", {4});
            b.rodar("03", {4});
        }
        if (c.outraEntidade)
            b.exec("INSERT INTO PR_PAGAMENTOS (IDPESSOA, CODIGO, ANO, MES) VALUES ('8888888', 1, 2025, '03')");
        // Commitment reversals come before and run; the payment families refuse and the run
        // goes on after them.
        TDmAtualiza eng = b.rodar("03", {3, 15, 16});
        EXPECT_EQ(b.textos(), c.esperado);
        // Erros is expected to be 1, even though two families refuse.
        EXPECT_EQ(eng.Erros, 1);
        // Family 3 still ran: 26 is 1, so 22, 21 and 20 get 2, 3 and 4.
        EXPECT_EQ(b.estorno(20).asInt(), 4);
        EXPECT_EQ(b.conta("PR_PAGAMENTOS"), 0);
        EXPECT_EQ(b.conta("PR_PAGAMENTOS_EST"), 0);
        EXPECT_TRUE(b.ultseq("03", "PAGAMENTO").isNull());
    }
}

TEST(DbFamiliasContabil, PaymentFamilyFailingMidwayKeepsTheMonthAsItWas) {
    // The pre-failure table has five payments from a complete run of families 4 and 15.
    Base b("pagamentos-falha");
    b.liquidacoes();
    b.pagamentos();
    b.diarioBanco();
    b.rodar("02", {4});
    b.rodar("03", {4, 15});
    const auto antes = b.linhas("SELECT * FROM PR_PAGAMENTOS ORDER BY CODIGO");
    ASSERT_EQ(antes.size(), 5u);
    // Raising row 1 to 91 would change payment 3 if the re-run committed.
    b.exec("UPDATE RATEIO_PAGAMENTO SET VALOR = 91 WHERE ID = 1");
    // The trigger aborts CODIGO 4, the fourth insertion of the re-run, after three rows are
    // already written.
    b.falharAoGravar("PR_PAGAMENTOS", "CODIGO", 4);
    b.rodar("03", {15});
    EXPECT_EQ(b.textos().back(), kMsgErroAtualizacao);
    // The table is identical to the earlier run, so the whole family rolled back.
    EXPECT_EQ(b.linhas("SELECT * FROM PR_PAGAMENTOS ORDER BY CODIGO"), antes);
}

// Rows of one date, commitment and instalment follow the branches (the payment, then the
// discounts retained as revenue, then those retained into deposits) and, inside a branch, the
// apportionment row; not the apportionment row alone.
TEST(DbFamiliasContabil, PaymentsOfOneInstalmentFollowTheBranchesThenTheApportionmentRow) {
    Base b("pagamentos-ordem");
    b.liquidacoes();
    b.pagamentos();
    b.diarioBanco();
    // Instalment 2/1 paid on 12/03 by row 4; its discounts with rows 9 (into deposits), 10 and 11
    // (as revenue).
    const struct {
        int id, cheque, ficha;
    } ds[] = {{9, 60, 301}, {10, 61, 300}, {11, 62, 300}};
    for (const auto& d : ds)
        b.exec("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, VALOR, CONTA, CONTAD, CHEQN, "
               "CHEQORDR, FICHAREC) VALUES (?, 1, 2, 1, 0, '2025-03-12', 1, 'CX', '1', 'DESCONTO', ?, ?)",
               {d.id, d.cheque, d.ficha});
    // February's family 4 run comes first, as in the other payment tests.
    b.rodar("02", {4});
    b.rodar("03", {4, 15});
    EXPECT_EQ(b.textos(), Textos{kMsgSucesso});
    std::vector<std::int64_t> ordem;
    for (const auto& l : b.linhas("SELECT IDRATEIO FROM PR_PAGAMENTOS WHERE IDPESSOA = '7777777' ORDER BY CODIGO"))
        ordem.push_back(l[0].asInt());
    // 05/03 commitment 10 (row 5); 12/03 commitment 10, instalment 2/1: 4, 10, 11, 9;
    // commitment 20, instalment 1/1: 1, 2, 3.
    EXPECT_EQ(ordem, (std::vector<std::int64_t>{5, 4, 10, 11, 9, 1, 2, 3}));
    // The same numbers when the month runs again.
    b.rodar("03", {15});
    std::vector<std::int64_t> denovo;
    for (const auto& l : b.linhas("SELECT IDRATEIO FROM PR_PAGAMENTOS WHERE IDPESSOA = '7777777' ORDER BY CODIGO"))
        denovo.push_back(l[0].asInt());
    EXPECT_EQ(denovo, ordem);
}

// A later month that cannot be numbered again refuses the whole family: the month of the run is
// left as it was too, and the warning names the later month.
TEST(DbFamiliasContabil, ALaterMonthThatRefusesLeavesTheWholeFamilyAsItWas) {
    Base b("meses-seguintes-recusa");
    b.liquidacoes();
    b.pagamentos();
    // Bank rows are written for February only. March payments numbered later therefore have no
    // daily bank rows to copy.
    b.diarioBanco("02"); // the bank numbered for February only
    b.rodar("02", {4});
    b.rodar("03", {4});
    // March's payments were numbered once (their last number says so), but the bank rows of March
    // are gone since.
    b.exec("INSERT INTO PR_PAGAMENTOS (IDPESSOA, CODIGO, ANO, MES, IDRATEIO) VALUES ('7777777', 1, 2025, '03', 1)");
    b.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, MES, TABELA, ULTSEQ) VALUES (7777777, '2025', '03', "
           "'PAGAMENTO', 1)");
    const auto antes = b.linhas("SELECT * FROM PR_PAGAMENTOS ORDER BY CODIGO");
    // The February run of family 15 is expected to refuse, with a message naming month 03 as
    // renumbered together with 02.
    TDmAtualiza eng = b.rodar("02", {15});
    EXPECT_EQ(b.textos(),
              (Textos{"Execute a atualização de sequência de Movimento Diário de Conta Bancária para o mês.\r(mês 03, "
                      "renumerado junto com o mês 02)",
                      kMsgErroAtualizacao}));
    EXPECT_EQ(eng.Erros, 1);
    // The table and March's last number are unchanged, so the refusal left February and March
    // alone.
    EXPECT_EQ(b.linhas("SELECT * FROM PR_PAGAMENTOS ORDER BY CODIGO"), antes);
    EXPECT_EQ(b.ultseq("03", "PAGAMENTO").asInt(), 1);
}
