// The HTTP builtins: http_get, http_get_file, http_post_string, http_request and the two
// cross-origin builtins, which this platform keeps without effect.
#pragma once

void HTTP_RegisterBuiltins();
