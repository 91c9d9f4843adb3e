/*
 * Takes a form's Modelo() and Dados() along two paths: Gerar keeps every page for the preview,
 * while Imprimir and Salvar give a page source to SaidaRelatorio.
 */
#include "core/relatorio/relatorio.h"

#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/naoimpresso.h"
#include "core/relatorio/previarelatorio.h"

FormRelatorio::FormRelatorio(const QString& nome) : FNome(nome) {}

FormRelatorio::~FormRelatorio() = default;

ModeloRelatorio FormRelatorio::ModeloBase() const
{
    ModeloRelatorio m;
    m.nome = FNome;
    // A form without a table row keeps the model's default, portrait.
    if (const MembroRelatorio* membro = Membro())
        m.paisagem = membro->paisagem;
    return m;
}

DocumentoRelatorio FormRelatorio::Gerar() const
{
    const ModeloRelatorio m = Modelo();
    return Paginador(m, Dados()).Documento();
}

void FormRelatorio::Visualizar(QWidget* pai) const
{
    // Declared before the window, so it is destroyed after it: the preview holds only a reference
    // to these pages.
    const DocumentoRelatorio documento = Gerar();
    TFormPreviaRelatorio previa(documento, Membro(), pai);
    Dialogos::Executar(previa);
}

void FormRelatorio::Imprimir(const QString& impressora) const
{
    const ModeloRelatorio m = Modelo();
    SaidaRelatorio::Imprimir(FontePaginas::De(m, Dados()), impressora);
}

bool FormRelatorio::ImprimirOuVisualizar(QWidget* pai, const QString& primeiraLinha) const
{
    // The preview runs Gerar, so it asks Modelo() again and reuses nothing from the failed print.
    return ImprimirOuEscolher([this] { Imprimir(); }, [&] { Visualizar(pai); }, Dialogos::Icone::Erro, primeiraLinha);
}

void FormRelatorio::Salvar(TipoSalvar tipo, const QString& arquivo) const
{
    const ModeloRelatorio m = Modelo();
    SaidaRelatorio::Gravar(tipo, FontePaginas::De(m, Dados()), arquivo);
}
