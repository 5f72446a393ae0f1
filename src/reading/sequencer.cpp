#include "reading/sequencer.h"
