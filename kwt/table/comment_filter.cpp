/*
 * Makes predicates that search the first source's comment of a row for an operand. Factory and
 * predicates refer to the table's own vector rather than a copy, so they see its current sources
 * at each test.
 */
#include "kwt/table/comment_filter.h"

namespace {

// These codes are also positions in the filter bar's table of operator names, so renumbering them
// changes the labels shown.
const unsigned int CONTAINS = 0;
const unsigned int CONTAINS_NOT = 1;

class CommentPredicate : public FilterPredicate {
public:
    CommentPredicate(const vector<Reference<ITableData>>& sources, const string& operand, bool negative)
        : sources(sources), operand(operand), negative(negative)
    {
    }
    // The record is the row's object; case matters.
    bool test(const void* record) override
    {
        string comment;
        // Without sources the comment counts as empty.
        if (!sources.empty())
            comment = sources[0]->getComment(static_cast<IObject*>(const_cast<void*>(record)));
        bool found = comment.find(operand) != string::npos;
        // Inequality inverts the result for "contains not": found and negative both true give
        // false.
        return found != negative;
    }

private:
    const vector<Reference<ITableData>>& sources;
    string operand;
    bool negative;
};

class CommentFilterFactory : public FilterFactory {
public:
    explicit CommentFilterFactory(const vector<Reference<ITableData>>& sources) : sources(sources) {}
    void listOperators(vector<unsigned int>& codes) override
    {
        codes.add(CONTAINS);
        codes.add(CONTAINS_NOT);
    }
    FilterPredicate* makePredicate(unsigned int op, const string& operand) override
    {
        if (op != CONTAINS && op != CONTAINS_NOT)
            return nullptr;
        return new CommentPredicate(sources, operand, op == CONTAINS_NOT);
    }

private:
    const vector<Reference<ITableData>>& sources;
};

} // namespace

FilterFactory* createCommentFilterFactory(const vector<Reference<ITableData>>& sources)
{
    return new CommentFilterFactory(sources);
}
