#pragma once

// Registers the screens of the salon's operations with the ribbon's command
// table.
void RegistrarTelasOperacoes();
