#pragma once

// Registers the professionals' screens (commissions, accounts, period
// statement) with the screen registry.
void RegistrarTelasEquipe();
