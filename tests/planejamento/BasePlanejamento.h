/*
 * Builds a fresh accounting database under the given file name and seeds it, in one transaction
 * committed before the connection is returned, with the planning rows the planning tests read.
 * Different names give separate databases, and the caller owns the returned connection. Each
 * prepared statement binds one row per execute call, and columns not bound are written as SQL
 * literals shared by every row of that statement.
 */
#pragma once
// A small plan for the planning adjustments: three programmes (one removed by an alteration in
// force, one by an alteration whose law starts only in 2099), four actions and three goals with
// alterations, the laws of scopes 4, 5 and 1, and one December realised value already kept.
#include "db/Firebird.h"
#include "support/TestDb.h"

#include <memory>
#include <string>
#include <vector>

namespace voral::test {

inline std::unique_ptr<db::Connection> basePlanejamento(const std::string& nome) {
    auto con = std::make_unique<db::Connection>(freshAccountingDatabase(nome));
    db::Transaction tr = con->begin();
    // UPDATE OR INSERT ... MATCHING (EMPRESA) updates entity 1 if the fresh database already has
    // it and inserts it otherwise, so the seed works either way.
    tr.execute("UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'Prefeitura', '1234567') "
               "MATCHING (EMPRESA)");
    db::Statement prog = tr.prepare("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, PUBLICO) VALUES (?,?,?,?)");
    prog.execute({"0001", "Gestão Administrativa", "Manter a administração", "Servidores"});
    prog.execute({"0002", "Educação Básica", "Ampliar vagas", "Alunos"});
    prog.execute({"0003", "Saúde da Família", "Atender famílias", "Famílias"});
    db::Statement acao = tr.prepare("INSERT INTO TABACAO (PROJATIV, NOME) VALUES (?,?)");
    acao.execute({"2001", "Manutenção da Secretaria de Administração"});
    acao.execute({"1010", "Construção de Escolas"});
    acao.execute({"2010", "Transporte Escolar"});
    acao.execute({"2020", "Atenção Básica à Saúde"});
    // Law 1 has no DTINIALT. Law 2's alterations start on 2014-03-01 and law 3's only on
    // 2099-01-01, which is why the alterations filed under law 3 do not remove anything.
    db::Statement lei = tr.prepare("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, ANOINI, ANOFIM, DTINIALT) "
                                   "VALUES (?,?,?,?,?,?,?)");
    lei.execute({1, "100/2013", db::Date{2013, 8, 1}, "PPA", 2014, 2017, nullptr});
    lei.execute({2, "15/2014", db::Date{2014, 2, 1}, "PPA", 2014, 2017, db::Date{2014, 3, 1}});
    lei.execute({3, "99/2098", db::Date{2098, 2, 1}, "PPA", 2014, 2017, db::Date{2099, 1, 1}});
    // Only CODPROG, PROGRAMA and JUSTIF are bound; every programme is filed under law 1 with PPA
    // 'S' and TIPO_LANC 'NV'.
    db::Statement pp = tr.prepare("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, TIPO_LANC, JUSTIF) "
                                  "VALUES (?,?,1,'S','NV',?)");
    pp.execute({1, "0001", "Custeio da máquina"});
    pp.execute({2, "0002", "Crianças fora da escola"});
    pp.execute({3, "0003", "Fila nos postos"});
    db::Statement palt = tr.prepare("INSERT INTO PPA_PROGALT (CODALT, CODPROG, CODLEI, SITUACAO) VALUES (?,?,?,'EX')");
    palt.execute({1, 3, 2}); // in force: programme 3 is gone
    palt.execute({2, 2, 3}); // from 2099 only: programme 2 stays
    // All three laws start in '2014', but only modules "4" and "5" are expected back from the
    // action adjustments' law list, so law 52 with module "1" is left out.
    db::Statement ld = tr.prepare("INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, DTLEI, ANOINI, MODULO, DESCR_ANEXO) "
                                  "VALUES (?,?,?,'2014',?,?)");
    ld.execute({50, "321/2013", db::Date{2013, 5, 2}, "4", "Plano Municipal de Saúde"});
    ld.execute({51, "322/2013", db::Date{2013, 6, 3}, "5", "Fundo da Criança e do Adolescente"});
    ld.execute({52, "10/2013", db::Date{2013, 1, 3}, "1", "Outra lei"});
    // Bound, in order: CODACAO, CODPROG, FUNCAO, SUBFUNCAO, PROJATIV, NATUREZA, ENVIOTCE and
    // TIPOMOVTCE. PODER '02', ORGAO '02' and UNIDADE '01' are shared, and the tests read each
    // action's codlo as "020201".
    db::Statement pa = tr.prepare("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, "
                                  "CATEGORIA, FUNCAO, SUBFUNCAO, PROJATIV, FONGRUPO, FONCODIGO, TIPO_LANC, NATUREZA, "
                                  "ENVIOTCE, TIPOMOVTCE) VALUES (?,?,1,1,'02','02','01','3',?,?,?,'001','000','NV',?,?,?)");
    pa.execute({10, 1, "04", "122", "2001", 1, nullptr, nullptr});
    // Action 11 is the only one seeded with ENVIOTCE "03" and TIPOMOVTCE 2; the tests check that
    // refused writes leave these as they are.
    pa.execute({11, 2, "12", "361", "1010", 2, "03", 2});
    pa.execute({12, 2, "12", "361", "2010", 1, nullptr, nullptr});
    pa.execute({13, 3, "10", "301", "2020", 1, nullptr, nullptr});
    // Action 12's 'EX' alteration is under law 2, which is in force, so action 12 drops out of
    // programme 2.
    tr.execute("INSERT INTO PPA_ACAOALT (CODALT, CODACAO, CODPROG, CODLEI, SITUACAO) VALUES (1, 12, 2, 2, 'EX')");
    // Decimal(500, 2) is read back as 5 in the goal's first year. Goal 20 has no INDICER, so its
    // initial indicator is 0.
    db::Statement pm = tr.prepare("INSERT INTO PPA_METAS (CODMETA, CODLEI, CODPROG, DESCRICAO, UNIDADE, INDICER, ANO1) "
                                  "VALUES (?,1,?,?,'%',?,?)");
    pm.execute({20, 2, "Taxa de escolarização", nullptr, db::Decimal(500, 2)});
    pm.execute({21, 2, "Vagas em creche", db::Decimal(1000, 2), nullptr});
    pm.execute({22, 1, "Processos digitais", db::Decimal(100, 2), nullptr});
    db::Statement malt = tr.prepare("INSERT INTO PPA_METAALT (CODALT, CODMETA, CODPROG, CODLEI, SITUACAO, INDICER) "
                                    "VALUES (?,?,2,?,?,?)");
    // The two 'AL' rows for goal 20 (4.00 and 6.00) are expected to sum to an alteration of 10.
    // The 'EX' row under law 2 removes goal 21.
    malt.execute({1, 20, 3, "AL", db::Decimal(400, 2)});
    malt.execute({2, 20, 3, "AL", db::Decimal(600, 2)});
    malt.execute({3, 21, 2, "EX", nullptr});
    // GarantirDezembro must keep this row and its 3.5 rather than add a second December row for
    // action 10.
    tr.execute("INSERT INTO PPA_ACOES_APURA (CODACAO, MES, METAREALIZADA) VALUES (10, '12', 3.5)");
    // Committed here, so the tests' separate read-back connections and the code under test all see
    // the seed.
    tr.commit();
    return con;
}

} // namespace voral::test
