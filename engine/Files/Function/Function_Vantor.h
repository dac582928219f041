// The platform group of builtins, registered last among the builtin groups.
#pragma once

// Registers the platform group's builtins in their fixed order.
void VantorFunctions_Register();
