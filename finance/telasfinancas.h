#pragma once

// Registers the screens of receivables, payables, expenses and cheques
// with the screen registry.
void RegistrarTelasFinancas();
