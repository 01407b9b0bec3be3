// Writes the plan file of the example project.
// Usage: make_crossroads_plan PROJECT.ptm [OUTPUT] (default imit.snt): the
// heads are placed for the directions of that project.

#include <cstdio>

#include "files/file_io.h"
#include "plan_example.h"
#include "project/project_file.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_crossroads_plan PROJECT.ptm [OUTPUT]\n");
        return 2;
    }
    const zenod::ProjectReadResult project = zenod::readProjectFile(zenod::pathFromUtf8(argv[1]));
    if (project.status != zenod::ProjectReadStatus::Ok) {
        std::fprintf(stderr, "make_crossroads_plan: cannot read %s\n", argv[1]);
        return 1;
    }
    const char* output = argc > 2 ? argv[2] : "imit.snt";
    const zenod::Bytes bytes = zenod::crossroadsPlanFileBytes(project.config.directionKind);
    if (zenod::writeFileAtomically(zenod::pathFromUtf8(output), bytes) != zenod::FileWriteStatus::Ok) {
        std::fprintf(stderr, "make_crossroads_plan: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s written (%zu bytes)\n", output, bytes.size());
    return 0;
}
