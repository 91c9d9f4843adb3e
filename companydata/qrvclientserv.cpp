// QrvClientServ: placeholder texts of the company's data, by index.
// The library keeps no state and runs nothing of its own on load or unload;
// pln only hands back pointers to constant texts, so any thread may call it.
#include <cstdint>

namespace {
constexpr const char* TextoNulo = "nil";
constexpr const char* Textos[] = {
    "NOME DA EMPRESA",     // 1
    "ENDERECO DA EMPRESA", // 2
    "CIDADE",              // 3
    "UF",                  // 4
    "",                    // 5
    "",                    // 6
};
constexpr uint32_t QuantidadeTextos = sizeof(Textos) / sizeof(Textos[0]);
} // namespace

// The index is unsigned: a negative index from the caller lands past 6 and
// gives "nil", as does 0. The texts stay valid while the library is loaded;
// the caller must neither free nor write them.
extern "C" __attribute__((visibility("default"))) const char* pln(uint32_t indice)
{
    if (indice >= 1 && indice <= QuantidadeTextos)
        return Textos[indice - 1];
    return TextoNulo;
}
