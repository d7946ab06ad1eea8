#!/usr/bin/perl
# Post-generation step for vyr_dsp.h (stdin to stdout). Six things this Faust version
# cannot produce from the .dsp alone:
#  - buildUserInterface declares the controls in the order the parameter layer and the
#    editor expect (below), not in Faust's own order;
#  - clone() returns a member-wise copy (state, delay lines and controls included), so a
#    clone made mid-stream continues exactly where its original is;
#  - every bargraph is published with a relaxed atomic store (BargraphZone), because the
#    editor's meters poll it from the message thread while the audio thread writes it;
#    and only on the last sample of a block: nothing reads a meter while compute() runs,
#    so its value for the earlier samples was computed for nothing;
#  - compute() works on local copies of the constants, the sample counter and the short
#    state arrays, written back after the block: a write to an output buffer cannot alias
#    a local, so the compiler keeps them in registers instead of reloading them from the
#    object after every output sample;
#  - compute() hands the block to processBlock(), which carries the architecture file's
#    load-time choice between a plain and an AVX-512 build (GCC cannot clone a virtual);
#  - the generated classes and tables sit in an unnamed namespace: only AllFaustDSPs.cpp
#    sees them, and the load-time choice's symbols then stay out of the plug-in's exports.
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

localiseComputeState();

my $firstClass = index ($text, "\nclass ");
my $headerEnd = rindex ($text, "\n#endif");
die "postprocess: generated classes not found\n" if $firstClass < 0 || $headerEnd < $firstClass;
substr ($text, $headerEnd, 0) = "\n} // namespace\n";
substr ($text, $firstClass, 0) = "\nnamespace {\n";

my $computeSignature = "\tvirtual void compute(int count, FAUSTFLOAT** inputs, FAUSTFLOAT** outputs) {\n";
my $computeCount = ($text =~ s/^\Q$computeSignature\E/\tvirtual void compute(int count, FAUSTFLOAT** inputs, FAUSTFLOAT** outputs) {\n\t\tprocessBlock(count, inputs, outputs);\n\t}\n\t\n\tVYR_SAMPLE_LOOP_CLONES void processBlock(int count, FAUSTFLOAT** inputs, FAUSTFLOAT** outputs) {\n/m);
die "postprocess: expected one compute(), found $computeCount\n" unless $computeCount == 1;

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

# Copies into compute() the members it only needs during a block: read-only constants
# (fConstN, iConstN), the sample counter (IOTAn) and every state array of at most 16
# entries (the delay lines stay in the object). The locals shadow the members, so the
# generated statements stay as they are.
sub localiseComputeState
{
    my ($members) = $text =~ /^class vyr_dsp : public dsp \{\s*private:\n(.*?)^\s*public:/ms
        or die "postprocess: vyr_dsp members not found\n";
    my $signature = "virtual void compute(int count, FAUSTFLOAT** inputs, FAUSTFLOAT** outputs) {\n";
    my $bodyStart = index ($text, $signature);
    die "postprocess: compute() not found\n" if $bodyStart < 0;
    $bodyStart += length $signature;
    my $loopEnd = "\t\t}\n\t}\n\n};\n";
    my $bodyEnd = index ($text, $loopEnd, $bodyStart);
    die "postprocess: end of compute() not found\n" if $bodyEnd < 0 || index ($text, $loopEnd, $bodyEnd + 1) >= 0;
    $bodyEnd += 4; # after the sample loop's closing brace
    my $body = substr ($text, $bodyStart, $bodyEnd - $bodyStart);

    my ($copies, $writeBacks) = ("", "");
    while ($members =~ /^\s*(int|double) (\w+)(?:\[(\d+)\])?;$/mg)
    {
        my ($type, $name, $size) = ($1, $2, $3);
        next unless $body =~ /\b$name\b/;
        if (! defined $size && $name =~ /^[fi]Const\d+$/)
        {
            die "postprocess: compute() writes the constant $name\n" if $body =~ /\b$name\s*=[^=]/;
            $copies .= "\t\tconst $type $name = this->$name;\n";
        }
        elsif (! defined $size && $name =~ /^IOTA\d+$/)
        {
            $copies .= "\t\t$type $name = this->$name;\n";
            $writeBacks .= "\t\tthis->$name = $name;\n";
        }
        elsif (defined $size && $size <= 16)
        {
            $copies .= "\t\t$type $name\[$size\];\n\t\tstd::copy_n (this->$name, $size, $name);\n";
            $writeBacks .= "\t\tstd::copy_n ($name, $size, this->$name);\n";
        }
        elsif (! defined $size || $size <= 16)
        {
            die "postprocess: compute() uses the member $name, which has no local copy rule\n";
        }
    }
    die "postprocess: no state to copy into compute()\n" if $writeBacks eq "";

    my $outputs = "\t\tFAUSTFLOAT* output1 = outputs[1];\n";
    die "postprocess: unexpected start of compute()\n" unless $body =~ s/^((?:\t\tFAUSTFLOAT\* \w+ = \w+\[\d\];\n)+)/$1$copies/;
    $body .= $writeBacks;
    substr ($text, $bodyStart, $bodyEnd - $bodyStart) = $body;
}
