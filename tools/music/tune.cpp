/*
 * Composes and synthesises the game's music. GameTunes lists the tunes, and RenderTune builds a
 * lead line for each bar from a seeded generator. It then renders frame by frame at TuneRate a
 * pulse lead, a triangle bass, a narrow pulse arpeggio and noise and sine drums. Every sixteenth
 * of a bar retriggers the voices from the chord of its bar. One extra bar after the last replays
 * bar IntroBars, the bar the loop jumps back to.
 */
#include "tools/music/tune.h"

#include <algorithm>
#include <cmath>

#include "base/music_names.h"

namespace {

constexpr int32_t StepsPerBar = 16;
const int32_t MajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
const int32_t MinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

double NoteHz(int32_t Note) { return 440.0 * std::pow(2.0, (Note - 69) / 12.0); }

// Note number of scale step Step (may run past an octave) from the tonic.
int32_t ScaleNote(const TTune& T, int32_t Step)
{
    const int32_t* Scale = T.Minor ? MinorScale : MajorScale;
    // Floor division, so negative steps go down an octave. For example, with Key 60 in major, Step
    // -1 gives Octave -1 and Scale[6], so 60 - 12 + 11 = 59.
    int32_t Octave = Step >= 0 ? Step / 7 : (Step - 6) / 7;
    return T.Key + Octave * 12 + Scale[Step - Octave * 7];
}

struct TRandom {
    uint32_t State;
    uint32_t Next()
    {
        // A linear congruential generator whose low 8 bits, the least random ones, are dropped.
        // The same Seed gives the same melody, and each Next call changes what every later call
        // returns.
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
};

struct TNote {
    int32_t Note = -1;  // -1: rest
    int32_t Steps = 1;
};

// The lead line of one bar: notes start on chord tones or step to a neighbour.
std::vector<TNote> LeadBar(const TTune& T, int32_t Chord, TRandom& R, int32_t& Last)
{
    std::vector<TNote> Bar(StepsPerBar);
    for (int32_t S = 0; S < StepsPerBar;) {
        // About a third of notes last one step, and the rest split between 2 and 4 steps. Every
        // length is cut so a note never runs past the bar.
        int32_t Length = (R.Next() % 3 == 0) ? 1 : (R.Next() % 2 ? 2 : 4);
        Length = std::min(Length, StepsPerBar - S);
        // A rest is never chosen for step 0, so every bar starts with a note.
        if (S > 0 && R.Next() % 5 == 0) {
            S += Length;  // a rest
            continue;
        }
        int32_t Target = Chord + 7 + int32_t(R.Next() % 3) * 2;  // a chord tone an octave up
        // On each fourth step the note lands on a chord tone. Other notes move at most one scale
        // step from the last, then all are kept within Chord+4 to Chord+12.
        int32_t Step = (S % 4 == 0) ? Target : Last + int32_t(R.Next() % 3) - 1;
        Step = std::clamp(Step, Chord + 4, Chord + 12);
        Bar[size_t(S)] = {ScaleNote(T, Step), Length};
        Last = Step;
        S += Length;
    }
    return Bar;
}

struct TVoice {
    double Phase = 0;
    double Hz = 0;
    double Start = -1, End = -1;  // seconds
};

float Envelope(double T, double Start, double End)
{
    // The attack reaches full level in 4 ms, the decay settles towards 0.6, and a 30 ms linear
    // release follows End. A voice never set (Start and End at -1) gives 0 here for any T that is
    // 0 or above.
    if (T < Start || T >= End + 0.03)
        return 0;
    double A = std::min(1.0, (T - Start) / 0.004);
    double D = 0.6 + 0.4 * std::exp(-(T - Start) * 8);
    double Rel = T > End ? 1 - (T - End) / 0.03 : 1;
    return float(A * D * Rel);
}

} // namespace

double BarSeconds(const TTune& Tune) { return 4 * 60.0 / Tune.Bpm; }

std::vector<TTune> GameTunes()
{
    return {
        {mtTitle, 120, 60, false, {0, 5, 3, 4, 0, 5, 1, 4, 0, 5, 3, 4, 3, 4, 0, 0}, 0, 0.25f, "k.h.s.h.k.k.s.h.", 11},
        {mtVisual, 88, 57, true, {0, 5, 2, 6, 0, 3, 4, 4}, 0, 0.5f, "k...h...s...h...", 23},
        {mtPlaying, 132, 62, false, {0, 0, 3, 4, 5, 3, 1, 4, 0, 3, 5, 4}, 1, 0.125f, "k.hhs.hhk.hks.hh", 37},
        {mtRules, 104, 65, false, {0, 3, 4, 0, 5, 1, 4, 0}, 0, 0.25f, "k.h.s.h.k.h.s.hh", 41},
        {mtEnding, 80, 55, false, {0, 4, 5, 2, 3, 0, 1, 4, 0, 4, 5, 2, 3, 4, 0, 0}, 0, 0.5f, "k.......s.......", 53},
    };
}

std::vector<float> RenderTune(const TTune& T)
{
    const double Step = BarSeconds(T) / StepsPerBar;
    const int32_t Bars = int32_t(T.Chords.size());
    // One bar more than the loop is rendered, so the audio just past At matches the audio just
    // after JumpTo.
    const int32_t Heard = Bars + 1;
    const size_t Frames = size_t(Heard * BarSeconds(T) * TuneRate);
    std::vector<float> Out(Frames, 0.0f);

    TRandom R{T.Seed};
    int32_t Last = 7;
    std::vector<std::vector<TNote>> Lead;
    for (int32_t B = 0; B < Bars; ++B)
        Lead.push_back(LeadBar(T, T.Chords[size_t(B)], R, Last));

    uint32_t Noise = 1;
    TVoice LeadV, BassV, ArpV;
    double KickAt = -1, SnareAt = -1, HatAt = -1, KickPhase = 0;
    int32_t LastStep = -1;
    for (size_t F = 0; F < Frames; ++F) {
        const double Time = double(F) / TuneRate;
        const int32_t Global = int32_t(Time / Step);
        // Past the last bar, bar IntroBars is reused, which is the loop's jump target.
        const int32_t BarIndex = Global / StepsPerBar < Bars ? Global / StepsPerBar : T.IntroBars;
        const int32_t S = Global % StepsPerBar;
        const int32_t Chord = T.Chords[size_t(BarIndex)];
        // Voices are reset only when a new step starts. Each keeps its Phase so a new note does
        // not click.
        if (Global != LastStep) {
            LastStep = Global;
            const double At = Global * Step;
            const TNote& N = Lead[size_t(BarIndex)][size_t(S)];
            // A rest leaves LeadV alone, so the previous note ends by its own release.
            if (N.Note >= 0)
                LeadV = {LeadV.Phase, NoteHz(N.Note), At, At + N.Steps * Step - 0.02};
            // The bass plays on steps 0, 3, 4, 7, 8, 11, 12 and 15, two octaves under the chord
            // root, and an octave higher on steps 4 and 12.
            if (S % 4 == 0 || S % 4 == 3)
                BassV = {BassV.Phase, NoteHz(ScaleNote(T, Chord) - 24 + (S % 8 == 4 ? 12 : 0)), At, At + Step * 0.9};
            // The arpeggio plays on every step, an octave up, cycling the chord's scale steps +0,
            // +2 and +4 by S % 3.
            ArpV = {ArpV.Phase, NoteHz(ScaleNote(T, Chord + (S % 3) * 2) + 12), At, At + Step * 0.7};
            // The drum pattern repeats over its own length, and any letter other than k, s and h
            // plays nothing.
            const char D = T.Drums[size_t(S) % T.Drums.size()];
            if (D == 'k')
                KickAt = At, KickPhase = 0;
            else if (D == 's')
                SnareAt = At;
            else if (D == 'h')
                HatAt = At;
        }
        float Sample = 0;
        // Phase runs from 0 to 1, advancing by Hz / TuneRate each frame. The lead is a pulse with
        // duty T.Duty, the bass a triangle (4|phase - 0.5| - 1) and the arpeggio a 12.5% pulse.
        LeadV.Phase = std::fmod(LeadV.Phase + LeadV.Hz / TuneRate, 1.0);
        Sample += 0.2f * (LeadV.Phase < T.Duty ? 1.0f : -1.0f) * Envelope(Time, LeadV.Start, LeadV.End);
        BassV.Phase = std::fmod(BassV.Phase + BassV.Hz / TuneRate, 1.0);
        Sample += 0.28f * float(4 * std::fabs(BassV.Phase - 0.5) - 1) * Envelope(Time, BassV.Start, BassV.End);
        ArpV.Phase = std::fmod(ArpV.Phase + ArpV.Hz / TuneRate, 1.0);
        Sample += 0.06f * (ArpV.Phase < 0.125 ? 1.0f : -1.0f) * Envelope(Time, ArpV.Start, ArpV.End);
        // A 15-bit noise register, clocked every other frame.
        if (F % 2 == 0)
            Noise = (Noise >> 1) | (((Noise ^ (Noise >> 1)) & 1) << 14);
        const float N = (Noise & 1) ? 1.0f : -1.0f;
        if (KickAt >= 0 && Time - KickAt < 0.15) {
            double K = Time - KickAt;
            // The kick starts at 150 Hz and falls towards 40 Hz. Its phase is accumulated so the
            // falling pitch stays continuous.
            KickPhase += (40 + 110 * std::exp(-K * 30)) / TuneRate;
            Sample += float(0.45 * std::sin(2 * M_PI * KickPhase) * std::exp(-K * 20));
        }
        // Snare and hat share the noise and differ only in level, length and decay.
        if (SnareAt >= 0 && Time - SnareAt < 0.15)
            Sample += float(0.16 * N * std::exp(-(Time - SnareAt) * 25));
        if (HatAt >= 0 && Time - HatAt < 0.04)
            Sample += float(0.06 * N * std::exp(-(Time - HatAt) * 90));
        Out[F] = Sample;
    }
    return Out;
}
