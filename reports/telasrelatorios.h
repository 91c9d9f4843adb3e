#pragma once

// Registers the reports of sales, charts, listings and clients without
// return with the screen registry.
void RegistrarTelasRelatorios();
