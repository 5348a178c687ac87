#pragma once
// Sub-command of the sequence numbering: `voral sequencias`.
#include "app/CliLogTrava.h"

namespace voral::app {

extern const char* const kUsoSequencias;

// `voral sequencias --entidade 001 --mes 03 [--pacote mensal|abertura|encerramento]
//  [--familias LIQUIDACAO,DIARIOCONTABILIDADE,...]` and
// `voral sequencias gerenciar --entidade 001 [--tabela T --mes MM --ultseq N]` and
// `voral sequencias gerenciar atualizar --entidade 001 [--tabela T]`.
int cmdSequencias(const ArgumentosComando& a);

} // namespace voral::app
