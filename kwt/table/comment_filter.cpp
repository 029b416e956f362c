#include "kwt/table/comment_filter.h"

namespace {

const unsigned int CONTAINS = 0;
const unsigned int CONTAINS_NOT = 1;

class CommentPredicate : public FilterPredicate {
public:
    CommentPredicate(vector<Reference<ITableData> > const& sources, string const& operand, bool negative)
        : sources(sources), operand(operand), negative(negative) {}
    // The record is the row's object; case matters.
    bool test(void const* record) override
    {
        string comment;
        if (!sources.empty())
            comment = sources[0]->getComment(static_cast<IObject*>(const_cast<void*>(record)));
        bool found = comment.find(operand) != string::npos;
        return found != negative;
    }

private:
    vector<Reference<ITableData> > const& sources;
    string operand;
    bool negative;
};

class CommentFilterFactory : public FilterFactory {
public:
    explicit CommentFilterFactory(vector<Reference<ITableData> > const& sources) : sources(sources) {}
    void listOperators(vector<unsigned int>& codes) override
    {
        codes.add(CONTAINS);
        codes.add(CONTAINS_NOT);
    }
    FilterPredicate* makePredicate(unsigned int op, string const& operand) override
    {
        if (op != CONTAINS && op != CONTAINS_NOT)
            return nullptr;
        return new CommentPredicate(sources, operand, op == CONTAINS_NOT);
    }

private:
    vector<Reference<ITableData> > const& sources;
};

} // namespace

FilterFactory* createCommentFilterFactory(vector<Reference<ITableData> > const& sources)
{
    return new CommentFilterFactory(sources);
}
