/*
 * Keeps a small text file in memory as a list of lines numbered from 1. Carregar replaces the list
 * with the file's content, DefinirLinha changes it in memory, and nothing reaches the disk until
 * Salvar writes the whole list back. A missing or overlong line reads as the caller's default.
 */
#include "core/arquivolinhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

ArquivoLinhas::ArquivoLinhas(QString caminho) : FCaminho(std::move(caminho)) {}

bool ArquivoLinhas::Existe() const { return QFileInfo(FCaminho).isFile(); }

bool ArquivoLinhas::Carregar()
{
    FLinhas.clear();
    QFile f(FCaminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Settings files are a few short lines; anything larger is not one.
    const QByteArray dados = f.read(1024 * 1024);
    if (dados.contains('\0'))
        return true; // binary content: treated as a file without lines
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(dados);
    if (utf8.hasError())
        texto = QString::fromLatin1(dados); // files written on Windows (ANSI)
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only "\n" separates lines by now: "a\r\nb\n" splits into "a", "b" and an empty piece, which
    // is then removed, so two lines remain.
    FLinhas = texto.split(QLatin1Char('\n'));
    if (!FLinhas.isEmpty() && FLinhas.last().isEmpty())
        FLinhas.removeLast(); // the break after the last line
    return true;
}

bool ArquivoLinhas::TemLinha(int numero) const
{
    return numero >= 1 && numero <= FLinhas.size() && FLinhas.at(numero - 1).size() <= TamanhoMaximoLinha;
}

QString ArquivoLinhas::Linha(int numero, const QString& padrao) const
{
    return TemLinha(numero) ? FLinhas.at(numero - 1) : padrao;
}

void ArquivoLinhas::DefinirLinha(int numero, const QString& texto)
{
    if (numero < 1)
        return;
    while (FLinhas.size() < numero)
        FLinhas.append(QString());
    FLinhas[numero - 1] = texto;
}

bool ArquivoLinhas::Salvar() const
{
    QDir().mkpath(QFileInfo(FCaminho).absolutePath());
    // QSaveFile replaces the target only in commit(), so a failed write keeps the old file.
    QSaveFile f(FCaminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray dados;
    for (const QString& l : FLinhas) {
        dados += l.toUtf8();
        dados += '\n';
    }
    if (f.write(dados) != dados.size())
        return false;
    return f.commit();
}
