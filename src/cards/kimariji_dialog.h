// The rules of the read-by-kimariji window (template 105).
#pragma once
