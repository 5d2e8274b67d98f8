// The banded dispatch: a computed jump over many numbered labels, written as
// IF/ELSEIF bands of at most ten labels each:
//   \tIF X<n THEN\n\t\tON X GOTO L0, L1, ...            (band 0, n = its size)
//   \n\tELSEIF X<e THEN\n\t\tON X-s GOTO Ls, ...        (band b: e = one past its end, s = 10b)
// then the closing text. With no labels only the closing text is written.
// Run state (shell/run_state.h): writes script, through ScriptPrint; reads nothing else.
#pragma once

#include <string>
#include <vector>

void WriteBandedDispatch(const char* selector, const std::vector<std::string>& labels,
                         const char* closing);
