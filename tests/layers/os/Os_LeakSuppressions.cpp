#include "support/Desktop_LeakSuppressions.h"
