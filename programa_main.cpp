// LumivaQuirvel26v003: the salon's counter and back office. The entry point
// stands above the folders, since it gathers the screens of all of them.
#include "programa.h"

#include "core/aplicacao/aplicacaoprotegida.h"

int main(int argc, char* argv[])
{
    AplicacaoProtegida app(argc, argv);
    return ExecutarPrograma(app);
}
