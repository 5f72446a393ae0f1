// The rules of the move-to-card window (template 109).
#pragma once
