// The rules of the adjustment windows (template 108).
#pragma once
