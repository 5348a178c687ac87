#include "shell/TravaExecucao.h"

#include "db/Errors.h"
#include "shell/Texto.h"

namespace voral::shell {

bool eConflitoDeTrava(long gdsCode) {
    switch (gdsCode) {
    case 335544336: // deadlock
    case 335544345: // lock_conflict
    case 335544451: // update_conflict
    case 335544510: // lock_timeout
    case 335544665: // unique_key_violation (the same row inserted by both)
    case 335544349: // no_dup
    case 335544878: // concurrent_transaction
        return true;
    default:
        return false;
    }
}

void garantirTabela(db::Connection& con, const std::string& tabela, const std::string& ddl) {
    {
        db::Transaction tr = con.begin();
        const db::Value n =
            tr.queryValue("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {texto::maiusculas(tabela)});
        tr.commit();
        if (n.asInt() > 0) return;
    }
    try {
        db::Transaction tr = con.begin();
        std::size_t i = 0;
        while (i < ddl.size()) {
            std::size_t f = ddl.find(';', i);
            if (f == std::string::npos) f = ddl.size();
            const std::string comando = texto::aparar(ddl.substr(i, f - i));
            if (!comando.empty()) tr.execute(comando);
            i = f + 1;
        }
        tr.commit();
    } catch (const db::FbError&) {
        // Another workstation may have created it in the meantime.
        db::Transaction tr = con.begin();
        const db::Value n =
            tr.queryValue("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {texto::maiusculas(tabela)});
        tr.commit();
        if (n.asInt() == 0) throw;
    }
}

TravaExecucao::TravaExecucao(db::Connection& con, int empresa, const std::string& estacao) {
    garantirTabela(con, "PR_REMESSA_EXECUCAO",
                   "CREATE TABLE PR_REMESSA_EXECUCAO (EMPRESA INTEGER NOT NULL, ESTACAO VARCHAR(100), INICIO TIMESTAMP, "
                   "CONSTRAINT PK_PR_REMESSA_EXECUCAO PRIMARY KEY (EMPRESA))");
    try {
        // The entity's row exists before anyone locks it.
        db::Transaction tr = con.begin({db::Isolation::ReadCommitted, false});
        tr.execute("INSERT INTO PR_REMESSA_EXECUCAO (EMPRESA) SELECT ? FROM RDB$DATABASE WHERE NOT EXISTS "
                   "(SELECT 1 FROM PR_REMESSA_EXECUCAO WHERE EMPRESA = ?)",
                   {empresa, empresa});
        tr.commit();
    } catch (const db::FbError& e) {
        if (!eConflitoDeTrava(e.gdsCode())) throw;
    }
    try {
        tr_ = con.begin({db::Isolation::ReadCommitted, false});
        tr_.execute("UPDATE PR_REMESSA_EXECUCAO SET ESTACAO = ?, INICIO = CURRENT_TIMESTAMP WHERE EMPRESA = ?",
                    {estacao.substr(0, 100), empresa});
    } catch (const db::FbError& e) {
        if (eConflitoDeTrava(e.gdsCode())) throw OutraEstacaoExecutando();
        throw;
    }
}

TravaExecucao::~TravaExecucao() {
    try {
        if (tr_.isActive()) tr_.rollback();
    } catch (...) {
    }
}

} // namespace voral::shell
