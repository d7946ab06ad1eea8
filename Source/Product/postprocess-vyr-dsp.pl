#!/usr/bin/perl
# Post-generation step for vyr_dsp.h (stdin to stdout). Three things this Faust version
# cannot produce from the .dsp alone:
#  - buildUserInterface declares the controls in the order the parameter layer and the
#    editor expect (below), not in Faust's own order;
#  - clone() returns a member-wise copy (state, delay lines and controls included), so a
#    clone made mid-stream continues exactly where its original is;
#  - every bargraph is published with a relaxed atomic store (BargraphZone), because the
#    editor's meters poll it from the message thread while the audio thread writes it;
#    and only on the last sample of a block: nothing reads a meter while compute() runs,
#    so its value for the earlier samples was computed for nothing.
# Any mismatch with the expected generated text stops the script instead of guessing.
use strict;
use warnings;

my @controlOrder = (
    "Mod_L", "Mod_R", "h:Entropy/Age", "h:Extra/Chew", "h:Entropy/Flutter", "h:Makeup Gain",
    "h:Extra/Noise", "h:Range/High", "h:Range/Low", "h:Range/Width", "h:Entropy/Wow",
);

local $/;
my $text = <STDIN>;

my $clones = ($text =~ s/return new vyr_dsp\(\);/return new vyr_dsp(*this);/g);

my $sampleLoop = "for (int i0 = 0; i0 < count; i0 = i0 + 1) {";
my $loopStart = index ($text, $sampleLoop);
die "postprocess: expected one sample loop in compute()\n" if $loopStart < 0 || index ($text, $sampleLoop, $loopStart + 1) >= 0;
die "postprocess: a bargraph is written outside the sample loop\n" if substr ($text, 0, $loopStart) =~ /^\s*fHbargraph\d+ = /m;
my $bargraphStores = ($text =~ s/^(\s*)(fHbargraph\d+) = (FAUSTFLOAT\(.*\));$/$1if (i0 == count - 1) BargraphZone::store ($2, $3);/mg);
die "postprocess: expected two bargraph stores, found $bargraphStores\n" unless $bargraphStores == 2;
die "postprocess: expected one clone() body, found $clones\n" unless $clones == 1;

$text =~ s{(ui_interface->openVerticalBox\("vyr"\);\n)(.*?)(^\s*ui_interface->closeBox\(\);)}{
    $1 . reorderControls($2) . $3
}mse or die "postprocess: buildUserInterface not found\n";

print $text;

sub reorderControls
{
    my ($body) = @_;
    my (%items, $pending);
    for my $line (split /^/, $body)
    {
        $pending .= $line;
        next if $line =~ /ui_interface->declare\(/;
        my ($label) = $line =~ /ui_interface->add\w+\("([^"]*)"/
            or die "postprocess: unexpected line in buildUserInterface: $line";
        die "postprocess: control '$label' declared twice\n" if exists $items{$label};
        $items{$label} = $pending;
        $pending = "";
    }
    die "postprocess: declares without a control\n" if defined $pending && $pending ne "";

    my $result = "";
    for my $label (@controlOrder)
    {
        die "postprocess: control '$label' missing from the generated code\n" unless exists $items{$label};
        $result .= delete $items{$label};
    }
    die "postprocess: controls not in the expected order list: " . join(", ", sort keys %items) . "\n" if %items;
    return $result;
}
