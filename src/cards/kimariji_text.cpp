// Placeholder until the kimariji text is built.
#include "cards/kimariji_text.h"

int32_t parse_kimariji_list(const char*, int32_t*) { return 0; }
void format_kimariji_list(std::string& out, const int32_t*) { out.clear(); }
bool compare_kimariji(int32_t a, int32_t b) { return a < b; }
