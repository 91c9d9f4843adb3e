#pragma once

// Registers the screens that live in core/ (users, printer settings, help)
// with the screen registry.
void RegistrarTelasNucleo();
