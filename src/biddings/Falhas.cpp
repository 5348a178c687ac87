#include "biddings/Falhas.h"

#include "db/Errors.h"

namespace voral::biddings {

std::string motivoFalha(const std::exception& e) {
    if (const auto* fb = dynamic_cast<const db::FbError*>(&e)) {
        switch (fb->gdsCode()) {
        case 335544336: // deadlock
        case 335544345: // lock conflict
        case 335544451: // update conflict
            return "o registro está sendo alterado por outro usuário. Tente novamente em instantes.";
        case 335544665: // unique key violation
        case 335544349: // duplicate value in a unique index
            return std::string("já existe um registro com a mesma chave.\r\r") + e.what();
        default: break;
        }
    }
    return e.what();
}

} // namespace voral::biddings
