#include "testdb/DemoContabilOutros.h"

#include "db/DataPacket.h"
#include "db/Dataset.h"
#include "registers/LeiAto.h"
#include "registers/LeisDiversas.h"
#include "testdb/DemoGerador.h"

#include <cstdint>
#include <filesystem>

namespace voral::testdb {

void gravarLeiDiarias(const std::string& pasta, int ano) {
    // The municipal law that sets the allowances, passed the year before; the register reads it
    // as a law (document type 1).
    db::Dataset leis = registers::CadastroLeiDiarias::Estrutura();
    const db::Timestamp publicacao{db::Date{ano - 1, 11, 28}, {}};
    leis.appendRecord({std::to_string(kLeiDiariasDemo), std::to_string(ano - 1), publicacao, db::Value(), db::Value(),
                       db::Timestamp{db::Date{ano - 1, 11, 25}, {}}, "Lei Ordinária", "1 - Lei"});
    leis.mergeChangeLog();
    db::saveDataPacket(leis, std::filesystem::path(pasta) / registers::kArquivoLeiDiarias);
}

namespace demo {

void gravarContabilOutros(Carga& c, int ano) {
    // The contract of the funded debt (DemoEscrita's debt 1/2021, contract "452/2021"): the debt
    // file names it and the court checks that it is registered.
    c.tabela("CONTRATOS", "CODIGO, CONTRATONUM, ANO, EMPRESA, DTASSI, OBJETO, VIGENI, VIGENF, VALCON")(
        {"452/2021", "04522021", 2021, 1, data(dia(2021, 4, 20)),
         "Financiamento para aquisição de máquinas rodoviárias", data(dia(2021, 4, 20)), data(dia(2026, 4, 20)),
         reais(1850000LL * 60)});

    // February's debt reversals: the settlement of the month's instalment paid twice is
    // reversed, and a restatement entered on the 26th is reversed two days later. Kept in
    // February so that the files of the reversals have lines without touching March.
    const db::Date inicio{ano, 2, 1}, fim{ano, 3, 1};
    const auto baixa = c.tr().queryRow("SELECT FIRST 1 PKDIVMOV, PKDIVPARC, VALOR FROM DIVIDA_PARCELA_MOV WHERE TIPO_LAN = "
                                       "'4' AND DTLAN >= ? AND DTLAN < ? ORDER BY PKDIVMOV",
                                       {inicio, fim});
    // April's deliberate fault of these files: the month's daily allowance lost its destination
    // (state and municipality), which the court needs.
    c.executa("UPDATE TCMCE_DIARIA T SET T.UF = NULL, T.CODCIDADE = NULL WHERE EXISTS (SELECT 1 FROM VIEWLIQ A WHERE "
              "A.PKEMP = T.PKEMP AND A.NUMSUB = T.NUMSUB AND A.DATAE >= ? AND A.DATAE < ?)",
              {db::Date{ano, 4, 1}, db::Date{ano, 5, 1}});

    // And a federal agreement signed in April that the sequence update has not numbered.
    c.tabela("CADCONV", "CONVENIO, NUMERO, NUMTERMO, ANO, DATA, DTVENC, TIPOESFERA, TIPO, ESPECIF, VALOR, VINGRUPO, VINCODIGO, "
                        "EMPRESA")({3, "14/" + std::to_string(ano), "14", ano, data(dia(ano, 4, 22)), data(dia(ano + 1, 4, 22)),
                                    "F", "4", "Aquisição de equipamentos para a unidade básica de saúde", reais(25000000),
                                    "01", "000", 1});

    // A federal agreement of February for health equipment, with a source of its own classified
    // by the court as a voluntary transfer (origin 03, detail 02): the agreement files, its source,
    // a commitment of March charged to it and an amendment of March go out in the quarter.
    c.tabela("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, ENVIADO_TCE, FILTROPADRAO, VINCULADO")(
        {"01", "505", "Convênio Federal – Equipamentos da Saúde", "29", "N", "VINCODIGO = '505'", "S"});
    auto& conv = c.tabela("CADCONV", "CONVENIO, NUMERO, NUMTERMO, ANO, DATA, DTVENC, DTPUB, NUMEDICAOPUB, TIPOESFERA, TIPO, "
                                     "ESPECIF, VALOR, VALORCONTRAPARTIDA, METAFISICA, PR_CODSIT, VINGRUPO, VINCODIGO, "
                                     "SEQ_ORDCRO, EMPRESA");
    conv({4, "9/" + std::to_string(ano), "9", ano, data(dia(ano, 2, 12)), data(dia(ano + 1, 2, 12)), data(dia(ano, 2, 14)),
          "2921", "F", "5", "Aquisição de equipamentos hospitalares para o pronto atendimento municipal", reais(48000000),
          reais(4800000), reais(1200), db::Value(), "01", "505", 2, 1});
    // And one of the federal transfer system, signed in January, whose number a contract of the
    // quarter carries.
    const auto contrato = c.tr().queryRow("SELECT FIRST 1 CODIGO FROM CONTRATOS WHERE EMPRESA = 1 AND DTASSI >= ? AND "
                                          "DTASSI < ? ORDER BY DTASSI, CODIGO",
                                          {db::Date{ano, 1, 1}, db::Date{ano, 4, 1}});
    conv({5, contrato.empty() ? db::Value("11/" + std::to_string(ano)) : contrato[0], "11", ano, data(dia(ano, 1, 20)),
          data(dia(ano + 1, 12, 31)), data(dia(ano, 1, 22)), "2885", "F", "4",
          "Fortalecimento da proteção social básica – Fundo Nacional de Assistência Social", reais(9000000), reais(0),
          reais(600), "204517", "01", "504", db::Value(), 1});
    // A second state agreement on the paving source, registered at the court (no code of the
    // transfer system): the biddings of March bought with that source name it.
    conv({6, "15/" + std::to_string(ano), "15", ano, data(dia(ano, 1, 28)), data(dia(ano + 1, 1, 28)), data(dia(ano, 1, 30)),
          "2889", "E", "1", "Recape asfáltico de vias do distrito – Secretaria das Cidades", reais(60000000), reais(6000000),
          reais(800), db::Value(), "01", "500", 3, 1});
    c.tabela("CADCONVADITAMENTO", "CONVENIO, SEQ, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR")(
        {4, 1, "1", db::Value(), data(dia(ano, 3, 20)),
         "Acréscimo de recursos para a aquisição de um desfibrilador adicional", reais(3500000)});
    c.executa("UPDATE DESPES E SET E.CONVENIO = 4 WHERE E.PKEMP = (SELECT FIRST 1 X.PKEMP FROM DESPES X INNER JOIN DESDIS D "
              "ON D.FICHA = X.FICHA WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND X.CONVENIO IS NULL AND X.DATAE >= ? AND "
              "X.DATAE < ? ORDER BY X.DATAE, X.PKEMP)",
              {db::Date{ano, 3, 1}, db::Date{ano, 4, 1}});

    // A consignment withheld on the payroll of March is found withheld twice and reversed on the
    // 24th: the reversal of a restitutable deposit goes out in March.
    const auto retida = c.tr().queryRow("SELECT FIRST 1 A.NLANC, A.FICHA, A.VAREC, A.CODIF, A.CONTA FROM RECEIT A INNER JOIN "
                                        "RECDIS B ON B.FICHA = A.FICHA WHERE B.EMPRESA = 1 AND B.BALCO_TCE LIKE '2188%' AND "
                                        "A.VAREC > 0 AND A.DTLAN >= ? AND A.DTLAN < ? ORDER BY A.DTLAN DESC, A.NLANC DESC",
                                        {db::Date{ano, 3, 1}, db::Date{ano, 3, 24}});
    if (!retida.empty())
        c.tabela("RECEIT", "NLANC, NLANC_ANULA, FICHA, DTLAN, DTREC, VAREC, HISTO, CODIF, CONTA")(
            {c.tr().queryValue("SELECT MAX(NLANC) + 1 FROM RECEIT").asInt(), retida[0], retida[1], data(dia(ano, 3, 24)),
             data(dia(ano, 3, 24)), retida[2].asDecimal().negated(), "Estorno de consignação retida em duplicidade",
             retida[3], retida[4]});

    if (baixa.empty()) return;
    const std::int64_t ultimo = c.tr().queryValue("SELECT MAX(PKDIVMOV) FROM DIVIDA_PARCELA_MOV").asInt();
    auto& mov = c.tabela("DIVIDA_PARCELA_MOV", "PKDIVMOV, PKDIVMOV_ORIG, PKDIVPARC, TIPO_LAN, DTLAN, VALOR, DESCR, PKEMP, NUMSUB");
    mov({ultimo + 1, baixa[0], baixa[1], "17", data(dia(ano, 2, 27)), baixa[2].asDecimal().negated(),
         "Estorno da baixa registrada em duplicidade", db::Value(), db::Value()});
    mov({ultimo + 2, db::Value(), baixa[1], "2", data(dia(ano, 2, 26)), reais(150000), "Atualização monetária da parcela",
         db::Value(), db::Value()});
    mov({ultimo + 3, ultimo + 2, baixa[1], "18", data(dia(ano, 2, 28)), reais(-150000),
         "Estorno da atualização lançada com índice errado", db::Value(), db::Value()});
}

} // namespace demo

} // namespace voral::testdb
