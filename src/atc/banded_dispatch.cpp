/*
 * Writes the jump in bands of ten, the last one shorter. For 23 labels the bounds are 10, 20 and
 * 23, and the later bands jump on X-10 and X-20 because ON counts its labels from 0.
 */
#include "atc/banded_dispatch.h"

#include <algorithm>

#include "shell/script_writer.h"

void WriteBandedDispatch(const char* selector, const std::vector<std::string>& labels,
                         const char* closing) {
    const int count = static_cast<int>(labels.size());
    for (int first = 0; first < count; first += 10) {
        const int size = std::min(10, count - first);
        if (first == 0)
            ScriptPrint("\tIF %s<%d THEN\n\t\tON %s GOTO ", selector, size, selector);
        else
            ScriptPrint("\n\tELSEIF %s<%d THEN\n\t\tON %s-%d GOTO ", selector, first + size,
                        selector, first);
        for (int k = first; k < first + size; ++k)
            ScriptPrint(k == first ? "%s" : ", %s", labels[k].c_str());
    }
    ScriptPrint("%s", closing);
}
