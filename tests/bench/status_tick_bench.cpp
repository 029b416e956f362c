// One status tick of many open forms: each form's item holder takes its
// poll reply (decoded from the bytes the device sent), the type's generic
// packer fills the object, and the form, told of the change, makes the
// texts of its ten fields and adds one sample to its two-curve graph.
// Against decoding the same replies and reading every field alone. A second
// line compares the cost per form at 1000 forms with that at 10 forms, so
// that a tick grows with the forms and not faster.
#include "api/container/container_registry.h"
#include "api/container/object_holder.h"
#include "api/object/object.h"
#include "foundation/event.h"
#include "foundation/js_parser.h"
#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"
#include "kwt/graph/graph_model.h"
#include "kwt/view/iview.h"
#include "views/convertor.h"
#include "views/held_member.h"
#include "views/skin.h"
#include "tests/bench/status_forms.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using status_forms::FIELD_NAMES;
using status_forms::FIELDS;
using status_forms::formService;
using status_forms::reply;

// An open form as far as a tick reaches it: its field texts and its graph.
class Form {
public:
    Form(CType* type, IObject* object) : object(object), texts(FIELDS)
    {
        for (uint32_t i = 0; i < FIELDS; ++i) {
            Slot* slot = type->slot(FIELD_NAMES[i]);
            convertors.push_back(Reference<IConvertor>(slot->convertor()));
            member m = slot->getMbr();
            fields.push_back(HeldMember(m));
            destroy(m);
        }
        graph = type->slot("Load")->createView(&skin, object, true);
        changes = createListener(this, &Form::onChanged);
        object->getOwner()->addListener(object, changes);
    }
    ~Form() { object->getOwner()->removeListener(object, changes); }

    // The index past the graph's last sample: the last uptime plus one once
    // the replies reach the graph's time.
    int32_t graphEnd()
    {
        IGraphModel* model = static_cast<IGraphModel*>(graph->cast(IGraphModel::TYPE_ID));
        return model ? model->getRange().right : -1;
    }

    std::vector<string> texts;

private:
    void onChanged(IEvent*)
    {
        for (uint32_t i = 0; i < FIELDS; ++i)
            texts[i] = convertors[i]->format(fields[i].at<void>(static_cast<void*>(object)));
        graph->load();
    }

    IObject* object;
    Skin skin;
    std::vector<Reference<IConvertor>> convertors;
    std::vector<HeldMember> fields;
    Reference<IView> graph;
    Reference<EventListener> changes;
};

// The forms' services, holders and forms, made once per count.
struct Forms {
    explicit Forms(uint32_t count) : count(count)
    {
        ServiceBuilder builder;
        for (uint32_t f = 0; f < count; ++f) {
            const std::string text = formService(f);
            JSParser parser;
            parser.feed(text.c_str(), static_cast<int>(text.size()));
            if (parser.getState() == JSParser::STATE_DONE && parser.root())
                builder.makeService(*parser.root());
        }
        // Started as after a login: each item makes its holder.
        for (uint32_t i = 0; i < serviceCount(); ++i)
            serviceAt(i)->start();
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            CType* type = serviceAt(i)->types.empty() ? nullptr : serviceAt(i)->types[0];
            const uint32_t* path = type ? type->getPath() : nullptr;
            ObjectHolder* holder = path ? getObjectHolder(path) : nullptr;
            if (!holder)
                continue;
            holders.push_back(holder);
            forms.push_back(std::unique_ptr<Form>(new Form(type, holder->getObject())));
        }
    }
    ~Forms()
    {
        forms.clear();
        clearServices();
    }
    bool ready() const { return forms.size() == count; }

    uint32_t count;
    std::vector<ObjectHolder*> holders;
    std::vector<std::unique_ptr<Form>> forms;
};

// The replies of one tick, made while the clock is stopped.
void nextReplies(std::vector<nv::byte_vector>& replies, uint32_t count, uint32_t uptime)
{
    replies.resize(count);
    for (uint32_t f = 0; f < count; ++f)
        replies[f] = reply(f, uptime);
}

void ours(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    Forms forms(count);
    if (!forms.ready()) {
        state.SkipWithError("the forms' items were not made");
        return;
    }
    std::vector<nv::byte_vector> replies;
    uint32_t uptime = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        nextReplies(replies, count, ++uptime);
        state.ResumeTiming();
        for (uint32_t f = 0; f < count; ++f) {
            nv::message m;
            if (!m.unflatten(replies[f]))
                continue;
            forms.holders[f]->onGetReply(m);
        }
    }
    benchmark::DoNotOptimize(forms.forms[0]->texts[0].length());
    // The uptime reaches the form's text and is the graph's time, so each
    // tick adds a sample at a new index.
    if (forms.forms[0]->graphEnd() != static_cast<int32_t>(uptime + 1))
        state.SkipWithError("the form's graph did not take the tick's uptime");
}

// Decoding the same replies and reading each of the ten fields alone.
void fieldsAlone(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    std::vector<nv::byte_vector> replies;
    uint32_t uptime = 1000;
    uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nextReplies(replies, count, ++uptime);
        state.ResumeTiming();
        for (uint32_t f = 0; f < count; ++f) {
            nv::message m;
            if (!m.unflatten(replies[f]))
                continue;
            for (uint32_t i = 1; i <= 6; ++i)
                sum += m.getU32(nv::FIELD_U32 | i, 0);
            sum += m.getString(nv::FIELD_STRING | 7, string()).length();
            sum += m.getString(nv::FIELD_STRING | 8, string()).length();
            sum += m.getU64(nv::FIELD_U64 | 9, 0);
            sum += m.getU32(status_forms::UPTIME_FIELD, 0);
        }
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

int main(int argc, char** argv)
{
    const int counts[] = {10, 200, 1000};
    for (int n : counts)
        benchmark::RegisterBenchmark(("ours/" + std::to_string(n)).c_str(), ours)->Arg(n);
    benchmark::RegisterBenchmark("alone/200", fieldsAlone)->Arg(200);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double tick = collector.seconds("ours/200/200") * 1e6;
    const double alone = collector.seconds("alone/200/200") * 1e6;
    if (tick > 0 && alone > 0)
        printComparison("status tick, 200 forms of 10 fields and a 2-curve graph", tick,
                        "decoding the replies and reading each field alone", alone, "us");
    const double small = collector.seconds("ours/10/10") * 1e9 / 10;
    const double large = collector.seconds("ours/1000/1000") * 1e9 / 1000;
    if (small > 0 && large > 0)
        printComparison("status tick per form, 1000 forms", large, "10 forms", small, "ns");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
