// The sound files a script plays that a sound folder lacks, as check's findings.
#include "voice/sound_findings.h"

#include "adventure/play_paths.h"
#include "text/quoted_input.h"
#include "voice/sound_folder.h"
#include "voice/sound_paths.h"

// Reduces the script's PLAY paths to one index per distinct file, splits each such path into
// elements and looks those up under folder. A path yields at most one finding, and a file that is
// present yields none.
std::vector<CheckFinding> SoundFindings(const std::string& script, const std::string& folder) {
    std::vector<CheckFinding> findings;
    SoundFolderListings listings;  // each folder read once
    std::vector<PlayPath> plays = CollectPlayPaths(script);
    std::vector<std::string> paths;
    for (const PlayPath& p : plays) paths.push_back(p.path);
    // paths was filled in the order of plays, so an index into one also picks the matching line in
    // the other.
    for (size_t i : FirstOfEachSoundFile(paths)) {
        const std::string& path = plays[i].path;
        std::vector<std::string> elements;
        std::string problem;
        // A refused path is reported here and never looked up on disk.
        if (!SplitSoundPath(path, &elements, &problem)) {
            findings.push_back({plays[i].line, false, problem + ": " + QuotedInput(path)});
            continue;
        }
        SoundFileState state = FindSoundFile(folder, elements, &listings, &problem);
        if (state == SoundFileState::Missing)
            findings.push_back({plays[i].line, false, "sound file " + QuotedInput(path) + " is not in " + folder});
        // FindSoundFile fills problem for this state but not for Missing, which therefore has its
        // own wording.
        if (state == SoundFileState::Unusable)
            findings.push_back({plays[i].line, false, "sound file " + QuotedInput(path) + ": " + problem});
    }
    return findings;
}
