#include "platform/apptitle.h"
