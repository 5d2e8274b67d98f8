/*
 * Sorts the lines in one pass into labels, declarations and the rest, keeping names in upper case
 * so that later lookups can ignore letter case.
 */
#include "adventure/names.h"

#include "adventure/builtins.h"
#include "adventure/statement_table.h"
#include "text/ascii_case.h"

ScriptNames CollectNames(const std::vector<AdventureLine>& lines) {
    ScriptNames names;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AdventureLine& line = lines[i];
        std::string label = LabelOf(line);
        if (!label.empty()) {
            // emplace leaves an existing entry alone, so the first definition keeps the label and
            // a later one is only recorded as a duplicate.
            auto inserted = names.labels.emplace(UpperAsciiText(label), i);
            if (!inserted.second) names.duplicateLabels.push_back({i, inserted.first->second});
            continue;
        }
        const AdventureStatement* statement = StatementOf(line);
        if (!statement || statement->shape != ArgumentShape::Names) continue;
        for (size_t k = 1; k < line.tokens.size(); ++k)
            if (line.tokens[k].kind == TokenKind::Word) names.declared.push_back(UpperAsciiText(line.tokens[k].text));
    }
    return names;
}
