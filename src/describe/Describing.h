#pragma once

#include "describe/ConfigurationEditor.h"
#include "describe/SourceReader.h"
#include "zelvik/Describe.h"

namespace zelvik::describe {

// Adds a fact for every table or sheet of the source (or those the options
// name) to a configuration without facts.
void WriteFacts(SourceReader& reader, const DescribeOptions& options, ConfigurationEditor& editor,
                DescribeReport& report);

// Changes the facts of an existing configuration where the source
// contradicts them, listing each change.
void UpdateFacts(SourceReader& reader, const DescribeOptions& options, ConfigurationEditor& editor,
                 DescribeReport& report);

// "table 'Orders'" or "sheet 'Orders'", as the comments and reasons say it.
std::string TableWord(const DescribedTable& table);

// "1" where the column may hold nulls: always with `allowNulls`, else where
// the null check of its class would count some.
std::string NullRule(SourceReader& reader, DescribedTable& table, DescribedColumn& column,
                     const std::string& typeClass, bool allowNulls);

}  // namespace zelvik::describe
