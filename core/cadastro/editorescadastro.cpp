/*
 * Builds the edits, captions and help labels used by registration screens, adding registration
 * details to the general kit functions. The code and number edits start from NovaEdicaoCadastro
 * with free letter case, then add their own validator, alignment or hint. CampoCadastro places a
 * field that already exists, so the field must be created before its caption.
 */
#include "core/cadastro/editorescadastro.h"

#include "core/ui/edicao.h"
#include "core/ui/kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

QLineEdit* NovaEdicaoCadastro(const QString& nome, int tamanho, QWidget* pai, CaixaTexto caixa)
{
    QLineEdit* e = NovaEdicao(pai, nome, tamanho);
    if (caixa == CaixaTexto::Maiusculas)
        ForcarMaiusculas(e);
    else if (caixa == CaixaTexto::Minusculas)
        ForcarMinusculas(e);
    return e;
}

QLineEdit* NovaEdicaoCodigo(const QString& nome, int tamanho, QWidget* pai)
{
    QLineEdit* e = NovaEdicaoCadastro(nome, tamanho, pai);
    // With tamanho 6 the pattern is [0-9]{0,6}. The minimum of zero leaves an emptied edit
    // acceptable, so a required code needs its own check. The edit owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(tamanho)), e));
    CampoNumerico(e);
    return e;
}

QLineEdit* NovaEdicaoNumeroCadastro(const QString& nome, int tamanho, const QString& dica, QWidget* pai)
{
    QLineEdit* e = NovaEdicaoCadastro(nome, tamanho, pai);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setPlaceholderText(dica);
    CampoDinheiro(e);
    return e;
}

void ForcarMinusculas(QLineEdit* edit)
{
    // textEdited reports only the user's changes, so the setText below does not call this again,
    // and text set by code keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString minusculo = texto.toLower();
        if (minusculo != texto) {
            // setText moves the cursor to the end; putting it back lets the user correct letters
            // in the middle.
            const int pos = edit->cursorPosition();
            edit->setText(minusculo);
            edit->setCursorPosition(pos);
        }
    });
}

QLabel* CampoCadastro(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* campo, int colunas)
{
    auto* caixa = new QVBoxLayout;
    caixa->setSpacing(2);
    auto* l = new QLabel(rotulo, campo->parentWidget());
    l->setBuddy(campo);
    caixa->addWidget(l);
    caixa->addWidget(campo);
    grade->addLayout(caixa, linha, coluna, 1, colunas);
    return l;
}

QLabel* NovoRotuloCadastro(const QString& texto, const QString& nome, QWidget* pai, bool quebrar)
{
    QLabel* l = NovoRotulo(pai, texto, nome);
    l->setWordWrap(quebrar);
    return l;
}

QLabel* AjudaCadastro(const QString& texto, QWidget* pai, const QString& nome)
{
    return NovoRotuloCadastro(texto, nome, pai, true);
}
