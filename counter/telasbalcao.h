#pragma once

// Registers the counter's screens (sales, cash register, closing, reversal)
// with the screen registry.
void RegistrarTelasBalcao();
