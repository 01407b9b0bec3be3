// Writes the example project with its simulator plan and its traffic companion. Usage: make_crossroads [output.ptm]
// (default: crossroads.ptm in the current folder).

#include <cstdio>

#include "crossroads.h"
#include "crossroads_plan.h"
#include "project/project_file.h"

int main(int argc, char** argv)
{
    const char* output = argc > 1 ? argv[1] : "crossroads.ptm";
    const zenod::Configuration crossroads = zenod::examples::buildCrossroads();
    const zenod::Project project{crossroads, zenod::examples::crossroadsPlanFileBytes(crossroads.directionKind),
                                 std::nullopt, zenod::examples::buildCrossroadsTraffic()};
    if (zenod::writeProject(zenod::pathFromUtf8(output), project) != zenod::ProjectWriteStatus::Ok) {
        std::fprintf(stderr, "make_crossroads: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s written\n", output);
    return 0;
}
