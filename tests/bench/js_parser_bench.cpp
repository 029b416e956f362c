// Descriptor text reading into its tree against a general JSON DOM parser on
// the same text (both build a tree, so the peer is the DOM reader):
// a descriptor-like document of about 1 MB, a small one of about 500 bytes,
// deep nesting and one long string, and a descriptor list read element by
// element in pieces as the program loads its files. Prints one comparison
// line each.
#include "foundation/js_parser.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <stdio.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

namespace {

// Descriptor types as the device serves them: objects of handler paths,
// slots with field ids, labels with escapes, flags, nested lists.
std::string descriptorType(int i)
{
    std::string n = std::to_string(i);
    // The values vary with i so that the types are not copies of one another: "enabled" is false
    // when i is a multiple of 3, and "min" runs from 0 to 699. The doubled backslashes leave real
    // JSON escapes in the label, which a parser has to decode instead of taking the text as it
    // stands.
    std::string t = "{\"name\":\"/interface/type" + n + "\",\"service\":\"Interfaces\",\"handler\":[20," + n +
                    ",2],\"version\":" + std::to_string(100000 + i) + ",\"enabled\":" + (i % 3 ? "true" : "false") +
                    ",\"label\":\"Interface \\\"type" + n + "\\\"\\tsettings\\n\"," +
                    "\"predicate\":{\"board\":\"arm64\",\"min\":" + std::to_string(i % 700) + "},\"slots\":[";
    for (int s = 0; s < 6; ++s) {
        std::string sn = std::to_string(s);
        // For i = 1 and s = 2 the id is 16646144 + 34 + 1 = 16646179.
        t += "{\"id\":" + std::to_string(0xFE0000 + s * 17 + i % 97) + ",\"kind\":\"number\",\"title\":\"Field " + sn +
             "\",\"default\":" + std::to_string(s * 1500) + ",\"range\":[0,65535],\"hidden\":false}";
        // JSON allows no comma after the last element, so the sixth slot gets none.
        if (s < 5)
            t += ",";
    }
    t += "],\"views\":{\"table\":[\"name\",\"type\",\"mtu\"],\"form\":{\"tabs\":[\"General\",\"Status\"]}}}";
    return t;
}

std::string descriptorDocument(size_t targetBytes)
{
    std::string text = "{\"format\":3,\"generated\":\"device\",\"types\":[\n";
    // The size is tested before a type is added, so the text ends past the target by at most one
    // type and the closing brackets.
    for (int i = 0; text.size() < targetBytes; ++i) {
        if (i)
            text += ",\n";
        text += descriptorType(i);
    }
    text += "\n]}";
    return text;
}

std::string smallDocument()
{
    return "{\"name\":\"/ip/address\",\"handler\":[20,3],\"enabled\":true,\"label\":\"Address \\\"list\\\"\","
           "\"slots\":[{\"id\":16646145,\"kind\":\"ip4\",\"title\":\"Address\",\"default\":0},"
           "{\"id\":16646146,\"kind\":\"ip4\",\"title\":\"Network\",\"default\":0},"
           "{\"id\":16646147,\"kind\":\"string\",\"title\":\"Interface\",\"default\":\"ether1\"},"
           "{\"id\":16646148,\"kind\":\"bool\",\"title\":\"Disabled\",\"default\":false},"
           "{\"id\":16646149,\"kind\":\"string\",\"title\":\"Comment\",\"default\":\"\"}],"
           "\"views\":{\"table\":[\"address\",\"network\",\"interface\"]}}";
}

// A depth of 3 gives [[[1]]]. RapidJSON's default parse recurses once per level, so a larger depth
// also costs it more stack.
std::string deepDocument(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

std::string longStringDocument(size_t length)
{
    std::string text = "[\"";
    // Only the letters a to z, with no quote or backslash, so the string is one unbroken run
    // without escapes.
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text + "\"]";
}

// A descriptor file as the device serves it: one outer list of types.
const std::string& listDocument()
{
    // Built once, on the first call, and kept until the program ends; the registered benchmarks
    // hold a pointer to it.
    static const std::string text = [] {
        std::string t = "[\n";
        for (int i = 0; t.size() < (1u << 20); ++i)
            t += (i ? ",\n" : "") + descriptorType(i);
        return t + "\n]";
    }();
    return text;
}

struct Document {
    const char* label;
    std::string text;
};

std::vector<Document>& documents()
{
    // Registration stores pointers to these texts, so the vector must not grow or be reordered
    // afterwards.
    static std::vector<Document> all = {
        {"descriptor text 1 MB", descriptorDocument(1 << 20)},
        {"descriptor text 500 B", smallDocument()},
        {"deep nesting 20000 levels", deepDocument(20000)},
        {"long string 1 MB", longStringDocument(1 << 20)},
    };
    return all;
}

void ours(benchmark::State& state, const std::string* text)
{
    for (auto _ : state) {
        JSParser parser;
        int read = parser.feed(text->data(), static_cast<int>(text->size()));
        const JSNode* root = parser.finish();
        // The parser must have taken the whole text and produced a root; otherwise a run that
        // stopped early would pass for a fast one.
        if (read != static_cast<int>(text->size()) || !root)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

// The way a descriptor file is loaded: pieces of 2 KiB, the outer list read
// one element at a time by one reader made fresh for each element.
void oursByElement(benchmark::State& state, const std::string* text)
{
    const int piece = 2048;
    for (auto _ : state) {
        JSParser parser;
        // Makes the parser stop inside the outer list, so that feed can return before the end of a
        // piece with one element ready.
        parser.setStopDepth(2);
        size_t elements = 0;
        bool failed = false;
        // The position moves by what the parser took, not by the piece length. If it stops after
        // 300 of 2048 bytes, the next feed starts at offset 300 with up to 2048 bytes again, so
        // the tail of a piece is never lost and needs no buffer of its own.
        for (size_t at = 0; at < text->size() && !failed;) {
            int length = static_cast<int>(std::min(text->size() - at, size_t(piece)));
            int read = parser.feed(text->data() + at, length);
            if (read < 0) {
                failed = true;
                break;
            }
            at += static_cast<size_t>(read);
            // The element goes on past this piece, so the parser keeps its state and is fed the
            // next one.
            if (parser.getState() != JSParser::STATE_DONE)
                continue;
            const JSNode* outer = parser.root();
            // Done without a child means that the outer list closed after the last element, which
            // is the normal way out of the loop.
            if (!outer || outer->childCount() == 0)
                break;
            ++elements;
            // Taken before the reset, since outer points into the parser's own tree. The text that
            // follows starts after an element, not with the opening bracket, so the parser has to
            // be primed with the kind of the list it is still inside.
            uint32_t kind = outer->kind;
            failed = !parser.reset() || !parser.prime(kind);
        }
        // A run that found no elements counts as a failure too, as it would have measured nothing.
        if (failed || elements == 0)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(elements);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

void peer(benchmark::State& state, const std::string* text)
{
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text->data(), text->size());
        if (document.HasParseError())
            state.SkipWithError("parse failed");
        // Only keeps the parsed document alive for the optimizer. The value is false for the texts
        // whose outermost value is an object, and that is no error.
        benchmark::DoNotOptimize(document.IsArray());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

} // namespace

int main(int argc, char** argv)
{
    for (Document& d : documents()) {
        // The prefix and label together form the key under which the report below looks up the
        // time, so both places must build the same string.
        benchmark::RegisterBenchmark((std::string("ours/") + d.label).c_str(), ours, &d.text);
        benchmark::RegisterBenchmark((std::string("rapidjson/") + d.label).c_str(), peer, &d.text);
    }
    const std::string& list = listDocument();
    benchmark::RegisterBenchmark("ours/descriptor list by element", oursByElement, &list);
    // The peer reads the list whole and holds the tree of all its types at once, while the other
    // side drops each element before reading the next.
    benchmark::RegisterBenchmark("rapidjson/descriptor list by element", peer, &list);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const Document& d : documents()) {
        double a = collector.seconds(std::string("ours/") + d.label);
        double b = collector.seconds(std::string("rapidjson/") + d.label);
        // A pair lacking a usable time on either side is left out of the report, which also keeps
        // the divisions below from a zero.
        if (a <= 0 || b <= 0)
            continue;
        // Megabytes here are millions of bytes, so a text of 1 << 20 bytes counts as about 1.05;
        // size over seconds gives a rate where higher is better.
        double mb = static_cast<double>(d.text.size()) / 1e6;
        printComparison(std::string("JSParser ") + d.label, mb / a, "RapidJSON DOM", mb / b, "MB/s");
    }
    double a = collector.seconds("ours/descriptor list by element");
    double b = collector.seconds("rapidjson/descriptor list by element");
    if (a > 0 && b > 0) {
        double mb = static_cast<double>(listDocument().size()) / 1e6;
        printComparison("JSParser descriptor list 1 MB by element in 2 KiB pieces", mb / a, "RapidJSON DOM whole",
                        mb / b, "MB/s");
    }
    benchmark::Shutdown();
    // A failure noted by the collector becomes the exit code, so a calling script sees it without
    // reading the output.
    return collector.failed ? 1 : 0;
}
