#pragma once

// Registers the screens of finance and stock with the ribbon's command table.
void RegistrarTelasFinancas();
