# The tool's exit statuses and its words on a wrong command line, through the real executable:
# each case a command line, the status it must end with and a pattern its output must hold.
#   cmake -DTOOL=<tovrin-host> [-DEMULATOR=<runner>] -DBUNDLE=<tovrin.vst3> -DSCRATCH=<folder>
#         -P check_exit_status.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(expect code pattern)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code OR NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "tovrin-host ${ARGN}: status ${rc} (expected ${code}), output:\n"
                        "${out}${err}\n(expected to match: ${pattern})")
  endif()
endfunction()

expect(0 "usage: tovrin-host align REFERENCE TRACK.*--ref-channel N\\|mix.*example:" align --help)
expect(0 "usage: tovrin-host render BUNDLE IN OUT.*--block N.*default: 512" help render)
expect(0 "tovrin-host snapshot BUNDLE OUT.png" --help)
expect(2 "usage:" )
expect(2 "^tovrin-host: --max-lag expects milliseconds from 1 to 2000, got \"0\"\r?\nsee `tovrin-host align --help`\r?\n$"
       align a.wav b.wav --max-lag 0)
expect(2 "unknown command \"mix\"\r?\nsee `tovrin-host --help`" mix)
expect(1 "cannot read" align ${SCRATCH}/missing.wav ${SCRATCH}/missing-too.wav)

# Some tracks not aligned: a click track against a silent copy of it.
expect(0 "writing into" demo ${BUNDLE} --dir ${SCRATCH}/audio)
expect(0 "latency" render ${BUNDLE} ${SCRATCH}/audio/click.wav ${SCRATCH}/silent.wav --set Gain=0
       --no-progress)
expect(3 "silent.wav\" is silent: nothing above -80 dBFS; check the file"
       align ${SCRATCH}/audio/click.wav ${SCRATCH}/silent.wav --no-progress)
expect(0 "clear" align ${SCRATCH}/audio/click.wav ${SCRATCH}/audio/click-rendered.wav
       --no-progress)

# The class ID in the order hosts and moduleinfo.json use, on every platform.
expect(0 "\"Tovrin\" category \"Audio Module Class\"[^\n]* cid E17D4779550E4A5B9B35DC45D320595F"
       info ${BUNDLE})
