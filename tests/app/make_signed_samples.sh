#!/bin/sh
# Signs copies of the upgrade test's sample program with throw-away keys made
# here, for the tests only: nothing the program trusts by default. The test
# puts ca.der into its own Wine prefix's Root store for the time of a case.
#   make_signed_samples.sh SAMPLE.exe OUTDIR "SIGNER NAME" [PROGRAM.exe]
# OUTDIR gets: good.exe (the expected signer), other.exe (another signer of
# the same CA), untrusted.exe (the expected name, a CA nobody trusts),
# changed.exe (good.exe with a byte changed after signing), unsigned.exe,
# ca.der, and signer.keypin: the SHA-256 of good.exe's signer key (its DER
# SubjectPublicKeyInfo) in hex, the setting that lets it start. With a
# program (a build of the next release), also program.exe: that build signed
# by good.exe's signer.
set -eu
sample=$1 out=$2 signer=$3 program=${4:-}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/ext.cnf" <<'CNF'
[ca]
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
[signer]
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
CNF
ca() { # name key cert
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/$2" -out "$work/$3" -days 30 \
        -subj "/CN=$1" -config "$work/ext.cnf" -extensions ca -batch 2>/dev/null
}
issue() { # name caKey caCert key cert
    openssl req -newkey rsa:2048 -nodes -keyout "$work/$4" -out "$work/req.csr" -subj "/CN=$1" -batch 2>/dev/null
    openssl x509 -req -in "$work/req.csr" -CA "$work/$3" -CAkey "$work/$2" -CAcreateserial -days 30 \
        -out "$work/$5" -extfile "$work/ext.cnf" -extensions signer 2>/dev/null
}
sign() { # key cert output [input]
    rm -f "$out/$3"
    osslsigncode sign -certs "$work/$2" -key "$work/$1" -h sha256 -in "${4:-$sample}" -out "$out/$3" >/dev/null
}
ca "Upgrade Test CA" ca.key ca.pem
ca "Untrusted Test CA" stray.key stray.pem
issue "$signer" ca.key ca.pem good.key good.pem
issue "Another Test Signer" ca.key ca.pem other.key other.pem
issue "$signer" stray.key stray.pem untrusted.key untrusted.pem
sign good.key good.pem good.exe
sign other.key other.pem other.exe
sign untrusted.key untrusted.pem untrusted.exe
if [ -n "$program" ]; then
    sign good.key good.pem program.exe "$program"
fi
cp "$out/good.exe" "$out/changed.exe"
# A byte of the code, well inside the signed part.
printf 'Z' | dd of="$out/changed.exe" bs=1 seek=1100 conv=notrunc 2>/dev/null
cp "$sample" "$out/unsigned.exe"
openssl x509 -in "$work/ca.pem" -outform der -out "$out/ca.der"
openssl x509 -in "$work/good.pem" -pubkey -noout | openssl pkey -pubin -outform der | sha256sum | cut -c1-64 \
    > "$out/signer.keypin"
