#pragma once
#include <QDate>
#include <QDateTime>

// Today and now, fixed by tests so receipts and reports compare exactly.
namespace Relogio {
QDate Hoje();
QDateTime Agora();
void Fixar(const QDateTime& instante); // an invalid value restores the real clock
bool Fixado();
} // namespace Relogio
