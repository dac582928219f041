// The HTTP builtins: http_get, http_get_file, http_post_string, http_request and the two
// cross-origin builtins, which this platform keeps without effect.
#pragma once

// Puts the HTTP routines into the entries the file group registered under their names.
void HTTP_InstallBuiltins();
