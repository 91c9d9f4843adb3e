#pragma once
#include "core/aplicacao/aplicacaoprotegida.h"

#include <QtTest>

// QTEST_MAIN with the program's own application object: a failure that
// escapes a screen's handler is shown in an error box (which the test's
// dialog recorder receives), as it is in the program, instead of ending the
// test's process.
#define QTEST_MAIN_PROTEGIDO(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(AplicacaoProtegida) QTEST_DISABLE_KEYPAD_NAVIGATION)
