// The rules of the version window (template 107) and its device report.
#pragma once
