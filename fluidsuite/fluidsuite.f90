! The fluidsuite models for Fortran 2008 programs: the module `fluidsuite`
! over the C interface (fluidsuite.h) through iso_c_binding. The values are
! those of the C++ library, bit for bit.
!
!   use fluidsuite
!   type(fs_fluid) :: cork
!   type(fs_point) :: r
!   type(fs_derivatives) :: d
!   real(c_double) :: rho, p
!   integer :: ierr
!   call fs_fluid_create(cork, 5, ierr)                 ! Holland & Powell CORK
!   if (ierr /= fs_ok) stop fs_last_error()
!   call fs_evaluate(cork, 10000d0, 1000d0, 0.3d0, r, ierr)
!   if (r%status == fs_point_ok) print *, exp(r%ln_f(fs_h2o))
!   call fs_evaluate(cork, 10000d0, 1000d0, 0.3d0, r, ierr, density_g_cm3=rho, derivatives=d)
!   call fs_isochore(cork, fs_isochore_volume, 40d0, 873.15d0, 0.3d0, p, r, ierr)  ! p at 40 cm3/mol
!   call fs_free(cork)
!
! Units: pressure in bar, temperature in K, molar volume in cm3/mol, density
! in g/cm3, energies in J/mol, fugacities in bar as natural logarithms on a
! standard state of 1 bar for every code. Species index the per-species
! arrays from 1 (fs_h2o to fs_cos); points, notices and derivatives count
! from 1. A call that can fail sets ierr to fs_ok or an fs_error_ code, with
! the text in fs_last_error(); a point where the model gives no answer is
! no error: its status says why.
!
! Threads: a fluid or setup is used by one thread at a time; threads may each
! use fluids of their own. Handles are freed with fs_free (they are not freed
! when they go out of scope, and a copy of a handle is the same fluid).
!
! Compile this file with your own Fortran compiler and link libfluidsuite:
! CMake's find_package(fluidsuite) does both as the target fluidsuite::fortran.
module fluidsuite
  use, intrinsic :: iso_c_binding, only: c_char, c_double, c_int, c_int8_t, c_int32_t, c_int64_t, &
                                         c_ptr, c_null_ptr, c_null_char, c_size_t, c_associated, &
                                         c_f_pointer, c_loc
  implicit none
  private

  ! What a call gives in ierr.
  integer, parameter, public :: fs_ok = 0, fs_error_setup = 1, fs_error_argument = 2, &
                                fs_error_memory = 3, fs_error_internal = 4
  ! The species, indices of the per-species arrays.
  integer, parameter, public :: fs_h2o = 1, fs_co2 = 2, fs_co = 3, fs_ch4 = 4, fs_h2 = 5, fs_h2s = 6, &
                                fs_o2 = 7, fs_so2 = 8, fs_cos = 9, fs_species = 9
  ! What became of a point.
  integer, parameter, public :: fs_point_ok = 0, fs_point_not_converged = 1, fs_point_no_composition = 2, &
                                fs_point_outside_model = 3, fs_point_stopped = 4, fs_point_no_root = 5, &
                                fs_point_pure_co2_assumed = 6
  ! What the q of an isochore is: a molar volume (cm3/mol) or a density (g/cm3).
  integer, parameter, public :: fs_isochore_volume = 0, fs_isochore_density = 1
  ! The gas constant of the derivatives, J/(mol K).
  real(c_double), parameter, public :: fs_gas_constant = 8.3144126_c_double

  ! One point: per species the mole fraction, ln f and phi = f/(y P) (NaN
  ! where the model does not give them); the molar volume, ln f(O2) and
  ! ln f(S2) (NaN for models without them) and X(O) = n(O)/(n(O) + n(H)).
  type, bind(c), public :: fs_point
    real(c_double) :: y(fs_species), ln_f(fs_species), phi(fs_species)
    real(c_double) :: v_cm3_per_mol, ln_fo2, ln_fs2, x_o
    integer(c_int32_t) :: status        ! fs_point_
    integer(c_int32_t) :: message_code  ! stopped: the number of the stop's message, 0 if none
    integer(c_int32_t) :: notice_count  ! its notices: fs_notice(fluid, 1, i)
  end type fs_point

  ! The derivatives of one point at fixed composition, and the departures
  ! from the ideal-gas mixture (fluidsuite.h says how each is taken): NaN
  ! where the code gives none (fs_model_derivative), for a species without
  ! ln f, and all of them where the point has no answer.
  type, bind(c), public :: fs_derivatives
    real(c_double) :: ln_phi(fs_species)   ! ln phi the derivatives belong to
    real(c_double) :: dlnf_dp(fs_species)  ! d ln f/dP, 1/bar
    real(c_double) :: dlnf_dt(fs_species)  ! d ln f/dT, 1/K
    real(c_double) :: vbar(fs_species)     ! partial molar volume R T d ln f/dP, cm3/mol
    real(c_double) :: z                    ! P V/(R T)
    real(c_double) :: alpha_per_k          ! (dV/dT)/V, 1/K
    real(c_double) :: beta_per_bar         ! -(dV/dP)/V, 1/bar
    real(c_double) :: g_res_j_per_mol      ! G = R T sum y ln phi, J/mol
    real(c_double) :: h_res_j_per_mol      ! H = -R T^2 sum y d ln phi/dT, J/mol
    real(c_double) :: s_res_j_per_mol_k    ! S = (H - G)/T, J/(mol K)
    real(c_double) :: cp_res_j_per_mol_k   ! Cp = dH/dT, J/(mol K)
  end type fs_derivatives

  ! An EoS code and its choices, and a model made from one.
  type, public :: fs_setup
    type(c_ptr) :: handle = c_null_ptr
  end type fs_setup
  type, public :: fs_fluid
    type(c_ptr) :: handle = c_null_ptr
  end type fs_fluid

  public :: fs_setup_create, fs_choice, fs_fluid_create, fs_free, fs_fluid_code
  public :: fs_evaluate, fs_evaluate_many, fs_isochore, fs_isochore_many, fs_notice_count, fs_notice, fs_notice_code
  public :: fs_last_error, fs_version, fs_species_name, fs_status_name
  public :: fs_model_count, fs_model_name, fs_model_citation, fs_model_composition, fs_model_species, &
            fs_model_has_model, fs_model_standard_state_bar, fs_model_recommended, fs_model_has_isochore, &
            fs_model_derivative_count, fs_model_derivative

  ! Sets a choice of a setup: whole numbers "buffer", "sulphur_buffer",
  ! "dependent" (0 or 1); double precision "fo2", "ln_fo2", "offset",
  ! "graphite_activity", "fe_s", "log_fs2", "xs", "xc"; five of them
  ! "buffer_equation".
  interface fs_choice
    module procedure choice_int, choice_real, choice_reals
  end interface fs_choice
  ! A fluid from a setup, or from a code with every choice at its default.
  interface fs_fluid_create
    module procedure fluid_from_setup, fluid_from_code
  end interface fs_fluid_create
  interface fs_free
    module procedure free_setup, free_fluid
  end interface fs_free

  type, bind(c) :: c_arrays
    type(c_ptr) :: status = c_null_ptr, message_code = c_null_ptr, notice_count = c_null_ptr
    type(c_ptr) :: y = c_null_ptr, ln_f = c_null_ptr, phi = c_null_ptr
    type(c_ptr) :: v_cm3_per_mol = c_null_ptr, ln_fo2 = c_null_ptr, ln_fs2 = c_null_ptr, x_o = c_null_ptr
  end type c_arrays
  type, bind(c) :: c_extra_arrays
    type(c_ptr) :: density_g_cm3 = c_null_ptr
    type(c_ptr) :: ln_phi = c_null_ptr, dlnf_dp = c_null_ptr, dlnf_dt = c_null_ptr, vbar = c_null_ptr
    type(c_ptr) :: z = c_null_ptr, alpha_per_k = c_null_ptr, beta_per_bar = c_null_ptr
    type(c_ptr) :: g_res_j_per_mol = c_null_ptr, h_res_j_per_mol = c_null_ptr, s_res_j_per_mol_k = c_null_ptr, &
                   cp_res_j_per_mol_k = c_null_ptr
  end type c_extra_arrays

  interface
    function c_strlen(s) bind(c, name="strlen") result(n)
      import :: c_ptr, c_size_t
      type(c_ptr), value :: s
      integer(c_size_t) :: n
    end function c_strlen
    function c_last_error() bind(c, name="fluidsuite_last_error") result(s)
      import :: c_ptr
      type(c_ptr) :: s
    end function c_last_error
    subroutine c_set_last_error(text) bind(c, name="fluidsuite_set_last_error")
      import :: c_char
      character(kind=c_char), intent(in) :: text(*)
    end subroutine c_set_last_error
    function c_version() bind(c, name="fluidsuite_version") result(s)
      import :: c_ptr
      type(c_ptr) :: s
    end function c_version
    function c_species_name(species) bind(c, name="fluidsuite_species_name") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: species
      type(c_ptr) :: s
    end function c_species_name
    function c_status_name(status) bind(c, name="fluidsuite_status_name") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: status
      type(c_ptr) :: s
    end function c_status_name
    function c_model_count() bind(c, name="fluidsuite_model_count") result(n)
      import :: c_int
      integer(c_int) :: n
    end function c_model_count
    function c_model_name(code) bind(c, name="fluidsuite_model_name") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: code
      type(c_ptr) :: s
    end function c_model_name
    function c_model_citation(code) bind(c, name="fluidsuite_model_citation") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: code
      type(c_ptr) :: s
    end function c_model_citation
    function c_model_composition(code) bind(c, name="fluidsuite_model_composition") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: code
      type(c_ptr) :: s
    end function c_model_composition
    function c_model_has_model(code) bind(c, name="fluidsuite_model_has_model") result(n)
      import :: c_int
      integer(c_int), value :: code
      integer(c_int) :: n
    end function c_model_has_model
    function c_model_species(code, species, size) bind(c, name="fluidsuite_model_species") result(n)
      import :: c_int
      integer(c_int), value :: code, size
      integer(c_int) :: species(*)
      integer(c_int) :: n
    end function c_model_species
    function c_model_standard_state_bar(code, species) bind(c, name="fluidsuite_model_standard_state_bar") result(v)
      import :: c_int, c_double
      integer(c_int), value :: code, species
      real(c_double) :: v
    end function c_model_standard_state_bar
    function c_model_recommended(code, species, range) bind(c, name="fluidsuite_model_recommended") result(n)
      import :: c_int, c_double
      integer(c_int), value :: code, species
      real(c_double) :: range(4)
      integer(c_int) :: n
    end function c_model_recommended
    function c_model_has_isochore(code) bind(c, name="fluidsuite_model_has_isochore") result(n)
      import :: c_int
      integer(c_int), value :: code
      integer(c_int) :: n
    end function c_model_has_isochore
    function c_model_derivative_count(code) bind(c, name="fluidsuite_model_derivative_count") result(n)
      import :: c_int
      integer(c_int), value :: code
      integer(c_int) :: n
    end function c_model_derivative_count
    function c_model_derivative(code, i) bind(c, name="fluidsuite_model_derivative") result(s)
      import :: c_ptr, c_int
      integer(c_int), value :: code, i
      type(c_ptr) :: s
    end function c_model_derivative
    function c_setup_new(code, setup) bind(c, name="fluidsuite_setup_new") result(status)
      import :: c_int, c_ptr
      integer(c_int), value :: code
      type(c_ptr) :: setup
      integer(c_int) :: status
    end function c_setup_new
    function c_setup_int(setup, choice, v) bind(c, name="fluidsuite_setup_int") result(status)
      import :: c_int, c_ptr, c_char
      type(c_ptr), value :: setup
      character(kind=c_char), intent(in) :: choice(*)
      integer(c_int), value :: v
      integer(c_int) :: status
    end function c_setup_int
    function c_setup_real(setup, choice, v) bind(c, name="fluidsuite_setup_real") result(status)
      import :: c_int, c_ptr, c_char, c_double
      type(c_ptr), value :: setup
      character(kind=c_char), intent(in) :: choice(*)
      real(c_double), value :: v
      integer(c_int) :: status
    end function c_setup_real
    function c_setup_reals(setup, choice, v, count) bind(c, name="fluidsuite_setup_reals") result(status)
      import :: c_int, c_ptr, c_char, c_double
      type(c_ptr), value :: setup
      character(kind=c_char), intent(in) :: choice(*)
      real(c_double), intent(in) :: v(*)
      integer(c_int), value :: count
      integer(c_int) :: status
    end function c_setup_reals
    subroutine c_setup_free(setup) bind(c, name="fluidsuite_setup_free")
      import :: c_ptr
      type(c_ptr), value :: setup
    end subroutine c_setup_free
    function c_fluid_new(setup, fluid) bind(c, name="fluidsuite_fluid_new") result(status)
      import :: c_int, c_ptr
      type(c_ptr), value :: setup
      type(c_ptr) :: fluid
      integer(c_int) :: status
    end function c_fluid_new
    function c_fluid_new_code(code, fluid) bind(c, name="fluidsuite_fluid_new_code") result(status)
      import :: c_int, c_ptr
      integer(c_int), value :: code
      type(c_ptr) :: fluid
      integer(c_int) :: status
    end function c_fluid_new_code
    subroutine c_fluid_free(fluid) bind(c, name="fluidsuite_fluid_free")
      import :: c_ptr
      type(c_ptr), value :: fluid
    end subroutine c_fluid_free
    function c_fluid_code(fluid) bind(c, name="fluidsuite_fluid_code") result(code)
      import :: c_int, c_ptr
      type(c_ptr), value :: fluid
      integer(c_int) :: code
    end function c_fluid_code
    function c_evaluate(fluid, p, t, x, point) bind(c, name="fluidsuite_evaluate") result(status)
      import :: c_int, c_ptr, c_double, fs_point
      type(c_ptr), value :: fluid
      real(c_double), value :: p, t, x
      type(fs_point) :: point
      integer(c_int) :: status
    end function c_evaluate
    function c_evaluate_extra(fluid, p, t, x, point, density, derivatives) bind(c, name="fluidsuite_evaluate_extra") &
        result(status)
      import :: c_int, c_ptr, c_double, fs_point
      type(c_ptr), value :: fluid
      real(c_double), value :: p, t, x
      type(fs_point) :: point
      type(c_ptr), value :: density, derivatives
      integer(c_int) :: status
    end function c_evaluate_extra
    function c_evaluate_many_extra(fluid, n, p, t, x, threads, out, extra) &
        bind(c, name="fluidsuite_evaluate_many_extra") result(status)
      import :: c_int, c_ptr, c_double, c_int64_t, c_arrays, c_extra_arrays
      type(c_ptr), value :: fluid
      integer(c_int64_t), value :: n
      real(c_double), intent(in) :: p(*), t(*), x(*)
      integer(c_int), value :: threads
      type(c_arrays), intent(in) :: out
      type(c_extra_arrays), intent(in) :: extra
      integer(c_int) :: status
    end function c_evaluate_many_extra
    function c_isochore(fluid, kind, q, t, x, p, point, density, derivatives) bind(c, name="fluidsuite_isochore") &
        result(status)
      import :: c_int, c_ptr, c_double, fs_point
      type(c_ptr), value :: fluid
      integer(c_int), value :: kind
      real(c_double), value :: q, t, x
      real(c_double) :: p
      type(fs_point) :: point
      type(c_ptr), value :: density, derivatives
      integer(c_int) :: status
    end function c_isochore
    function c_isochore_many(fluid, kind, n, q, t, x, threads, p, out, extra) &
        bind(c, name="fluidsuite_isochore_many") result(status)
      import :: c_int, c_ptr, c_double, c_int64_t, c_arrays, c_extra_arrays
      type(c_ptr), value :: fluid
      integer(c_int), value :: kind
      integer(c_int64_t), value :: n
      real(c_double), intent(in) :: q(*), t(*), x(*)
      integer(c_int), value :: threads
      type(c_ptr), value :: p
      type(c_arrays), intent(in) :: out
      type(c_extra_arrays), intent(in) :: extra
      integer(c_int) :: status
    end function c_isochore_many
    function c_notice_count(fluid, k) bind(c, name="fluidsuite_notice_count") result(n)
      import :: c_int, c_ptr, c_int64_t
      type(c_ptr), value :: fluid
      integer(c_int64_t), value :: k
      integer(c_int) :: n
    end function c_notice_count
    function c_notice_text(fluid, k, i) bind(c, name="fluidsuite_notice_text") result(s)
      import :: c_int, c_ptr, c_int64_t
      type(c_ptr), value :: fluid
      integer(c_int64_t), value :: k
      integer(c_int), value :: i
      type(c_ptr) :: s
    end function c_notice_text
    function c_notice_code(fluid, k, i) bind(c, name="fluidsuite_notice_code") result(n)
      import :: c_int, c_ptr, c_int64_t
      type(c_ptr), value :: fluid
      integer(c_int64_t), value :: k
      integer(c_int), value :: i
      integer(c_int) :: n
    end function c_notice_code
  end interface

contains

  ! A C string of the library as a Fortran string ("" for NULL).
  function from_c(s) result(text)
    type(c_ptr), intent(in) :: s
    character(len=:), allocatable :: text
    character(kind=c_char), pointer :: chars(:)
    integer :: n, i
    if (.not. c_associated(s)) then
      text = ""
      return
    end if
    n = int(c_strlen(s))
    call c_f_pointer(s, chars, [n])
    allocate (character(len=n) :: text)
    do i = 1, n
      text(i:i) = chars(i)
    end do
  end function from_c

  function to_c(text) result(chars)
    character(len=*), intent(in) :: text
    character(kind=c_char, len=len_trim(text) + 1) :: chars
    chars = trim(text)//c_null_char
  end function to_c

  ! The text of the last call on this thread that failed.
  function fs_last_error() result(text)
    character(len=:), allocatable :: text
    text = from_c(c_last_error())
  end function fs_last_error

  ! The library's version, "MAJOR.MINOR.PATCH".
  function fs_version() result(text)
    character(len=:), allocatable :: text
    text = from_c(c_version())
  end function fs_version

  ! "H2O" for fs_h2o, ...; "" outside 1..fs_species.
  function fs_species_name(species) result(text)
    integer, intent(in) :: species
    character(len=:), allocatable :: text
    text = from_c(c_species_name(int(species - 1, c_int)))
  end function fs_species_name

  ! "ok", "not converged", "no composition", "outside the model", "stopped",
  ! "no root", "pure CO2 assumed"; "" for another number.
  function fs_status_name(status) result(text)
    integer, intent(in) :: status
    character(len=:), allocatable :: text
    text = from_c(c_status_name(int(status, c_int)))
  end function fs_status_name

  ! The models table: codes 0 to fs_model_count() - 1; "" (or -1) outside.
  integer function fs_model_count()
    fs_model_count = int(c_model_count())
  end function fs_model_count

  function fs_model_name(code) result(text)
    integer, intent(in) :: code
    character(len=:), allocatable :: text
    text = from_c(c_model_name(int(code, c_int)))
  end function fs_model_name

  function fs_model_citation(code) result(text)
    integer, intent(in) :: code
    character(len=:), allocatable :: text
    text = from_c(c_model_citation(int(code, c_int)))
  end function fs_model_citation

  ! "X(CO2)", "X(O)", "X(H2)", or "" for none (pass 1 as x).
  function fs_model_composition(code) result(text)
    integer, intent(in) :: code
    character(len=:), allocatable :: text
    text = from_c(c_model_composition(int(code, c_int)))
  end function fs_model_composition

  ! 0 for code 14, which has no model.
  integer function fs_model_has_model(code)
    integer, intent(in) :: code
    fs_model_has_model = int(c_model_has_model(int(code, c_int)))
  end function fs_model_has_model

  ! The species of fluidcalc's rows (fs_h2o, ...) into species(1:n), n their
  ! number (at most size(species) are written).
  subroutine fs_model_species(code, species, n)
    integer, intent(in) :: code
    integer, intent(out) :: species(:)
    integer, intent(out) :: n
    integer(c_int) :: got(12)
    integer :: k
    n = int(c_model_species(int(code, c_int), got, 12_c_int))
    species = 0
    do k = 1, min(n, size(species), 12)
      species(k) = int(got(k)) + 1
    end do
  end subroutine fs_model_species

  ! The pressure in bar ln f of the species refers to.
  real(c_double) function fs_model_standard_state_bar(code, species)
    integer, intent(in) :: code, species
    fs_model_standard_state_bar = c_model_standard_state_bar(int(code, c_int), int(species - 1, c_int))
  end function fs_model_standard_state_bar

  ! The recommended range of an end member: found, and range = (p_min_bar,
  ! p_max_bar, t_min_kelvin, t_max_kelvin).
  subroutine fs_model_recommended(code, species, range, found)
    integer, intent(in) :: code, species
    real(c_double), intent(out) :: range(4)
    logical, intent(out) :: found
    range = 0
    found = c_model_recommended(int(code, c_int), int(species - 1, c_int), range) == 1
  end subroutine fs_model_recommended

  ! 1 where fs_isochore finds the pressure of a volume for the code (the
  ! molecular codes 0-6, 13, 15, 18, 21-23), 0 for the others; -1 outside.
  integer function fs_model_has_isochore(code)
    integer, intent(in) :: code
    fs_model_has_isochore = int(c_model_has_isochore(int(code, c_int)))
  end function fs_model_has_isochore

  ! The derivatives the code gives, by the names of the members of
  ! fs_derivatives ("ln_phi", "dlnf_dp", ..., "cp_res_j_per_mol_k"), i from
  ! 1 to fs_model_derivative_count(code); "" outside.
  integer function fs_model_derivative_count(code)
    integer, intent(in) :: code
    fs_model_derivative_count = int(c_model_derivative_count(int(code, c_int)))
  end function fs_model_derivative_count

  function fs_model_derivative(code, i) result(text)
    integer, intent(in) :: code, i
    character(len=:), allocatable :: text
    text = from_c(c_model_derivative(int(code, c_int), int(i - 1, c_int)))
  end function fs_model_derivative

  ! A setup of the code with every choice at the dialogue's default.
  subroutine fs_setup_create(setup, code, ierr)
    type(fs_setup), intent(inout) :: setup
    integer, intent(in) :: code
    integer, intent(out) :: ierr
    ierr = int(c_setup_new(int(code, c_int), setup%handle))
  end subroutine fs_setup_create

  subroutine choice_int(setup, choice, v, ierr)
    type(fs_setup), intent(in) :: setup
    character(len=*), intent(in) :: choice
    integer, intent(in) :: v
    integer, intent(out) :: ierr
    ierr = int(c_setup_int(setup%handle, to_c(choice), int(v, c_int)))
  end subroutine choice_int

  subroutine choice_real(setup, choice, v, ierr)
    type(fs_setup), intent(in) :: setup
    character(len=*), intent(in) :: choice
    real(c_double), intent(in) :: v
    integer, intent(out) :: ierr
    ierr = int(c_setup_real(setup%handle, to_c(choice), v))
  end subroutine choice_real

  subroutine choice_reals(setup, choice, v, ierr)
    type(fs_setup), intent(in) :: setup
    character(len=*), intent(in) :: choice
    real(c_double), intent(in) :: v(:)
    integer, intent(out) :: ierr
    ierr = int(c_setup_reals(setup%handle, to_c(choice), v, int(size(v), c_int)))
  end subroutine choice_reals

  ! fs_error_setup, with the dialogue's own text, when the setup cannot run.
  subroutine fluid_from_setup(fluid, setup, ierr)
    type(fs_fluid), intent(inout) :: fluid
    type(fs_setup), intent(in) :: setup
    integer, intent(out) :: ierr
    ierr = int(c_fluid_new(setup%handle, fluid%handle))
  end subroutine fluid_from_setup

  subroutine fluid_from_code(fluid, code, ierr)
    type(fs_fluid), intent(inout) :: fluid
    integer, intent(in) :: code
    integer, intent(out) :: ierr
    ierr = int(c_fluid_new_code(int(code, c_int), fluid%handle))
  end subroutine fluid_from_code

  subroutine free_setup(setup)
    type(fs_setup), intent(inout) :: setup
    call c_setup_free(setup%handle)
    setup%handle = c_null_ptr
  end subroutine free_setup

  subroutine free_fluid(fluid)
    type(fs_fluid), intent(inout) :: fluid
    call c_fluid_free(fluid%handle)
    fluid%handle = c_null_ptr
  end subroutine free_fluid

  ! The code the fluid runs; -1 for none.
  integer function fs_fluid_code(fluid)
    type(fs_fluid), intent(in) :: fluid
    fs_fluid_code = int(c_fluid_code(fluid%handle))
  end function fs_fluid_code

  ! The model at p (bar), t (K) and x, the code's composition variable
  ! (X(CO2), X(O) or X(H2); 1 for codes 4, 7, 8 and 9). Successive calls give
  ! what successive nodes of a fluidcalc grid give. density_g_cm3 (optional):
  ! the point's density; derivatives (optional): its derivatives, at up to
  ! about three times the cost; asking for either changes no value.
  subroutine fs_evaluate(fluid, p, t, x, point, ierr, density_g_cm3, derivatives)
    type(fs_fluid), intent(in) :: fluid
    real(c_double), intent(in) :: p, t, x
    type(fs_point), intent(out) :: point
    integer, intent(out) :: ierr
    real(c_double), intent(out), target, optional :: density_g_cm3
    type(fs_derivatives), intent(out), target, optional :: derivatives
    type(c_ptr) :: density_at, derivatives_at
    density_at = c_null_ptr
    derivatives_at = c_null_ptr
    if (present(density_g_cm3)) density_at = c_loc(density_g_cm3)
    if (present(derivatives)) derivatives_at = c_loc(derivatives)
    ierr = int(c_evaluate_extra(fluid%handle, p, t, x, point, density_at, derivatives_at))
  end subroutine fs_evaluate

  ! The points (p(k), t(k), x(k)) in order, bit for bit what fs_evaluate
  ! gives at each in turn; threads > 1 spreads them over that many threads
  ! with the same results. The per-species arrays are (n, fs_species),
  ! species s of point k at (k, s), the others (n); leave out what you do
  ! not need. Giving any of the derivatives (ln_phi to cp_res_j_per_mol_k,
  ! the members of fs_derivatives) evaluates every point with derivatives.
  ! Arrays of other sizes than p's are fs_error_argument, with a text.
  subroutine fs_evaluate_many(fluid, p, t, x, status, ierr, ln_f, y, phi, v_cm3_per_mol, ln_fo2, ln_fs2, &
                              x_o, message_code, notice_count, threads, density_g_cm3, ln_phi, dlnf_dp, dlnf_dt, &
                              vbar, z, alpha_per_k, beta_per_bar, g_res_j_per_mol, h_res_j_per_mol, &
                              s_res_j_per_mol_k, cp_res_j_per_mol_k)
    type(fs_fluid), intent(in) :: fluid
    real(c_double), intent(in) :: p(:), t(:), x(:)
    integer(c_int8_t), intent(out), target, contiguous :: status(:)
    integer, intent(out) :: ierr
    real(c_double), intent(out), target, contiguous, optional :: ln_f(:, :), y(:, :), phi(:, :)
    real(c_double), intent(out), target, contiguous, optional :: v_cm3_per_mol(:), ln_fo2(:), ln_fs2(:), x_o(:)
    integer(c_int32_t), intent(out), target, contiguous, optional :: message_code(:), notice_count(:)
    integer, intent(in), optional :: threads
    real(c_double), intent(out), target, contiguous, optional :: density_g_cm3(:)
    real(c_double), intent(out), target, contiguous, optional :: ln_phi(:, :), dlnf_dp(:, :), dlnf_dt(:, :), &
                                                                 vbar(:, :)
    real(c_double), intent(out), target, contiguous, optional :: z(:), alpha_per_k(:), beta_per_bar(:), &
                                                                 g_res_j_per_mol(:), h_res_j_per_mol(:), &
                                                                 s_res_j_per_mol_k(:), cp_res_j_per_mol_k(:)
    character(len=*), parameter :: w = 'fs_evaluate_many'
    type(c_arrays) :: out
    type(c_extra_arrays) :: extra
    integer :: n
    ! Absent arrays are not handed on: gfortran 12 reads through the null
    ! address of an absent optional contiguous array passed to another
    ! procedure (UBSan shows it).
    n = size(p)
    call check_points(w, 'p', n, t, x, status, ierr)
    if (present(ln_f)) call matrix(w, 'ln_f', n, out%ln_f, ierr, ln_f)
    if (present(y)) call matrix(w, 'y', n, out%y, ierr, y)
    if (present(phi)) call matrix(w, 'phi', n, out%phi, ierr, phi)
    if (present(v_cm3_per_mol)) call vector(w, 'v_cm3_per_mol', n, out%v_cm3_per_mol, ierr, v_cm3_per_mol)
    if (present(ln_fo2)) call vector(w, 'ln_fo2', n, out%ln_fo2, ierr, ln_fo2)
    if (present(ln_fs2)) call vector(w, 'ln_fs2', n, out%ln_fs2, ierr, ln_fs2)
    if (present(x_o)) call vector(w, 'x_o', n, out%x_o, ierr, x_o)
    if (present(message_code)) call integers(w, 'message_code', n, out%message_code, ierr, message_code)
    if (present(notice_count)) call integers(w, 'notice_count', n, out%notice_count, ierr, notice_count)
    if (present(density_g_cm3)) call vector(w, 'density_g_cm3', n, extra%density_g_cm3, ierr, density_g_cm3)
    if (present(ln_phi)) call matrix(w, 'ln_phi', n, extra%ln_phi, ierr, ln_phi)
    if (present(dlnf_dp)) call matrix(w, 'dlnf_dp', n, extra%dlnf_dp, ierr, dlnf_dp)
    if (present(dlnf_dt)) call matrix(w, 'dlnf_dt', n, extra%dlnf_dt, ierr, dlnf_dt)
    if (present(vbar)) call matrix(w, 'vbar', n, extra%vbar, ierr, vbar)
    if (present(z)) call vector(w, 'z', n, extra%z, ierr, z)
    if (present(alpha_per_k)) call vector(w, 'alpha_per_k', n, extra%alpha_per_k, ierr, alpha_per_k)
    if (present(beta_per_bar)) call vector(w, 'beta_per_bar', n, extra%beta_per_bar, ierr, beta_per_bar)
    if (present(g_res_j_per_mol)) call vector(w, 'g_res_j_per_mol', n, extra%g_res_j_per_mol, ierr, g_res_j_per_mol)
    if (present(h_res_j_per_mol)) call vector(w, 'h_res_j_per_mol', n, extra%h_res_j_per_mol, ierr, h_res_j_per_mol)
    if (present(s_res_j_per_mol_k)) call vector(w, 's_res_j_per_mol_k', n, extra%s_res_j_per_mol_k, ierr, &
                                        s_res_j_per_mol_k)
    if (present(cp_res_j_per_mol_k)) call vector(w, 'cp_res_j_per_mol_k', n, extra%cp_res_j_per_mol_k, ierr, &
                                         cp_res_j_per_mol_k)
    if (ierr /= fs_ok) return
    out%status = c_loc(status)
    ierr = int(c_evaluate_many_extra(fluid%handle, int(n, c_int64_t), p, t, x, threads_of(threads), out, extra))
  end subroutine fs_evaluate_many

  ! The pressure p (bar) at which the fluid's model gives the molar volume
  ! (kind fs_isochore_volume, q in cm3/mol) or the density (fs_isochore_density,
  ! q in g/cm3) q at t (K) and x, and in point what fs_evaluate gives at that
  ! pressure (followed by a notice where the model gives q at more than one
  ! pressure: the lower is returned). Where there is none, p and the values
  ! are NaN and the status says why: fs_point_no_root (the model gives q at
  ! no pressure from 0.001 bar to 10^6 bar), fs_point_outside_model (q or t
  ! not above 0 or not finite, x outside 0..1, a code without an isochore:
  ! fs_model_has_isochore), with a notice. density_g_cm3 and derivatives as
  ! fs_evaluate gives them at the pressure found. Another kind is
  ! fs_error_argument.
  subroutine fs_isochore(fluid, kind, q, t, x, p, point, ierr, density_g_cm3, derivatives)
    type(fs_fluid), intent(in) :: fluid
    integer, intent(in) :: kind
    real(c_double), intent(in) :: q, t, x
    real(c_double), intent(out) :: p
    type(fs_point), intent(out) :: point
    integer, intent(out) :: ierr
    real(c_double), intent(out), target, optional :: density_g_cm3
    type(fs_derivatives), intent(out), target, optional :: derivatives
    type(c_ptr) :: density_at, derivatives_at
    density_at = c_null_ptr
    derivatives_at = c_null_ptr
    if (present(density_g_cm3)) density_at = c_loc(density_g_cm3)
    if (present(derivatives)) derivatives_at = c_loc(derivatives)
    ierr = int(c_isochore(fluid%handle, int(kind, c_int), q, t, x, p, point, density_at, derivatives_at))
  end subroutine fs_isochore

  ! The isochore at the points (q(k), t(k), x(k)): the pressures into p(k),
  ! the results into the arrays as fs_evaluate_many writes them, point k bit
  ! for bit what fs_isochore gives there; threads > 1 spreads them over that
  ! many threads with the same results, for every code.
  subroutine fs_isochore_many(fluid, kind, q, t, x, p, status, ierr, ln_f, y, phi, v_cm3_per_mol, ln_fo2, &
                              ln_fs2, x_o, message_code, notice_count, threads, density_g_cm3, ln_phi, dlnf_dp, &
                              dlnf_dt, vbar, z, alpha_per_k, beta_per_bar, g_res_j_per_mol, h_res_j_per_mol, &
                              s_res_j_per_mol_k, cp_res_j_per_mol_k)
    type(fs_fluid), intent(in) :: fluid
    integer, intent(in) :: kind
    real(c_double), intent(in) :: q(:), t(:), x(:)
    real(c_double), intent(out), target, contiguous :: p(:)
    integer(c_int8_t), intent(out), target, contiguous :: status(:)
    integer, intent(out) :: ierr
    real(c_double), intent(out), target, contiguous, optional :: ln_f(:, :), y(:, :), phi(:, :)
    real(c_double), intent(out), target, contiguous, optional :: v_cm3_per_mol(:), ln_fo2(:), ln_fs2(:), x_o(:)
    integer(c_int32_t), intent(out), target, contiguous, optional :: message_code(:), notice_count(:)
    integer, intent(in), optional :: threads
    real(c_double), intent(out), target, contiguous, optional :: density_g_cm3(:)
    real(c_double), intent(out), target, contiguous, optional :: ln_phi(:, :), dlnf_dp(:, :), dlnf_dt(:, :), &
                                                                 vbar(:, :)
    real(c_double), intent(out), target, contiguous, optional :: z(:), alpha_per_k(:), beta_per_bar(:), &
                                                                 g_res_j_per_mol(:), h_res_j_per_mol(:), &
                                                                 s_res_j_per_mol_k(:), cp_res_j_per_mol_k(:)
    character(len=*), parameter :: w = 'fs_isochore_many'
    type(c_arrays) :: out
    type(c_extra_arrays) :: extra
    integer :: n
    n = size(q)
    call check_points(w, 'q', n, t, x, status, ierr)
    if (ierr == fs_ok) call check_size(w, 'p', size(p), n, 'q', ierr)
    if (present(ln_f)) call matrix(w, 'ln_f', n, out%ln_f, ierr, ln_f)
    if (present(y)) call matrix(w, 'y', n, out%y, ierr, y)
    if (present(phi)) call matrix(w, 'phi', n, out%phi, ierr, phi)
    if (present(v_cm3_per_mol)) call vector(w, 'v_cm3_per_mol', n, out%v_cm3_per_mol, ierr, v_cm3_per_mol)
    if (present(ln_fo2)) call vector(w, 'ln_fo2', n, out%ln_fo2, ierr, ln_fo2)
    if (present(ln_fs2)) call vector(w, 'ln_fs2', n, out%ln_fs2, ierr, ln_fs2)
    if (present(x_o)) call vector(w, 'x_o', n, out%x_o, ierr, x_o)
    if (present(message_code)) call integers(w, 'message_code', n, out%message_code, ierr, message_code)
    if (present(notice_count)) call integers(w, 'notice_count', n, out%notice_count, ierr, notice_count)
    if (present(density_g_cm3)) call vector(w, 'density_g_cm3', n, extra%density_g_cm3, ierr, density_g_cm3)
    if (present(ln_phi)) call matrix(w, 'ln_phi', n, extra%ln_phi, ierr, ln_phi)
    if (present(dlnf_dp)) call matrix(w, 'dlnf_dp', n, extra%dlnf_dp, ierr, dlnf_dp)
    if (present(dlnf_dt)) call matrix(w, 'dlnf_dt', n, extra%dlnf_dt, ierr, dlnf_dt)
    if (present(vbar)) call matrix(w, 'vbar', n, extra%vbar, ierr, vbar)
    if (present(z)) call vector(w, 'z', n, extra%z, ierr, z)
    if (present(alpha_per_k)) call vector(w, 'alpha_per_k', n, extra%alpha_per_k, ierr, alpha_per_k)
    if (present(beta_per_bar)) call vector(w, 'beta_per_bar', n, extra%beta_per_bar, ierr, beta_per_bar)
    if (present(g_res_j_per_mol)) call vector(w, 'g_res_j_per_mol', n, extra%g_res_j_per_mol, ierr, g_res_j_per_mol)
    if (present(h_res_j_per_mol)) call vector(w, 'h_res_j_per_mol', n, extra%h_res_j_per_mol, ierr, h_res_j_per_mol)
    if (present(s_res_j_per_mol_k)) call vector(w, 's_res_j_per_mol_k', n, extra%s_res_j_per_mol_k, ierr, &
                                        s_res_j_per_mol_k)
    if (present(cp_res_j_per_mol_k)) call vector(w, 'cp_res_j_per_mol_k', n, extra%cp_res_j_per_mol_k, ierr, &
                                         cp_res_j_per_mol_k)
    if (ierr /= fs_ok) return
    out%status = c_loc(status)
    ierr = int(c_isochore_many(fluid%handle, int(kind, c_int), int(n, c_int64_t), q, t, x, threads_of(threads), &
                               c_loc(p), out, extra))
  end subroutine fs_isochore_many

  ! The sizes of the coordinates and of status against n, that of `first`.
  subroutine check_points(where, first, n, t, x, status, ierr)
    character(len=*), intent(in) :: where, first
    integer, intent(in) :: n
    real(c_double), intent(in) :: t(:), x(:)
    integer(c_int8_t), intent(in) :: status(:)
    integer, intent(out) :: ierr
    ierr = fs_ok
    call check_size(where, 't', size(t), n, first, ierr)
    call check_size(where, 'x', size(x), n, first, ierr)
    call check_size(where, 'status', size(status), n, first, ierr)
  end subroutine check_points

  integer(c_int) function threads_of(threads)
    integer, intent(in), optional :: threads
    threads_of = 1
    if (present(threads)) threads_of = int(threads, c_int)
  end function threads_of

  ! fs_error_argument, with a text, for an array of m values where n are
  ! asked (the size of `first`); nothing once ierr holds a failure.
  subroutine check_size(where, name, m, n, first, ierr)
    character(len=*), intent(in) :: where, name, first
    integer, intent(in) :: m, n
    integer, intent(inout) :: ierr
    character(len=24) :: got, want
    if (ierr /= fs_ok .or. m == n) return
    write (got, '(i0)') m
    write (want, '(i0)') n
    call fail_argument(where//': size('//name//') is '//trim(got)//', not '//trim(want)//' = size('//first//')', ierr)
  end subroutine check_size

  subroutine fail_argument(text, ierr)
    character(len=*), intent(in) :: text
    integer, intent(inout) :: ierr
    call c_set_last_error(to_c(text))
    ierr = fs_error_argument
  end subroutine fail_argument

  ! Where an array of n values (the size of the points' first coordinate,
  ! p or q) lies, after its size is checked; nothing once ierr holds a
  ! failure. The arrays come from dummies declared contiguous.
  subroutine vector(where, name, n, at, ierr, a)
    character(len=*), intent(in) :: where, name
    integer, intent(in) :: n
    type(c_ptr), intent(inout) :: at
    integer, intent(inout) :: ierr
    real(c_double), target :: a(:)
    call check_size(where, name, size(a), n, first_of(where), ierr)
    if (ierr == fs_ok) at = c_loc(a)
  end subroutine vector

  subroutine integers(where, name, n, at, ierr, a)
    character(len=*), intent(in) :: where, name
    integer, intent(in) :: n
    type(c_ptr), intent(inout) :: at
    integer, intent(inout) :: ierr
    integer(c_int32_t), target :: a(:)
    call check_size(where, name, size(a), n, first_of(where), ierr)
    if (ierr == fs_ok) at = c_loc(a)
  end subroutine integers

  ! An (n, fs_species) array.
  subroutine matrix(where, name, n, at, ierr, a)
    character(len=*), intent(in) :: where, name
    integer, intent(in) :: n
    type(c_ptr), intent(inout) :: at
    integer, intent(inout) :: ierr
    real(c_double), target :: a(:, :)
    character(len=48) :: got, want
    if (ierr /= fs_ok) return
    if (size(a, 1) /= n .or. size(a, 2) /= fs_species) then
      write (got, '("(", i0, ", ", i0, ")")') size(a, 1), size(a, 2)
      write (want, '("(", i0, ", ", i0, ")")') n, fs_species
      call fail_argument(where//': shape('//name//') is '//trim(got)//', not '//trim(want)//' = (size('// &
                         first_of(where)//'), fs_species)', ierr)
      return
    end if
    at = c_loc(a)
  end subroutine matrix

  ! The points' first coordinate in the routine `where`.
  function first_of(where) result(first)
    character(len=*), intent(in) :: where
    character(len=1) :: first
    first = 'p'
    if (where == 'fs_isochore_many') first = 'q'
  end function first_of

  ! The notices of point k (from 1; 1 after fs_evaluate) of the fluid's last
  ! evaluation: their number, and each (i from 1) as the fluidcalc console
  ! prints it, line breaks included, with its catalogue number.
  integer function fs_notice_count(fluid, k)
    type(fs_fluid), intent(in) :: fluid
    integer, intent(in) :: k
    fs_notice_count = int(c_notice_count(fluid%handle, int(k - 1, c_int64_t)))
  end function fs_notice_count

  function fs_notice(fluid, k, i) result(text)
    type(fs_fluid), intent(in) :: fluid
    integer, intent(in) :: k, i
    character(len=:), allocatable :: text
    text = from_c(c_notice_text(fluid%handle, int(k - 1, c_int64_t), int(i - 1, c_int)))
  end function fs_notice

  integer function fs_notice_code(fluid, k, i)
    type(fs_fluid), intent(in) :: fluid
    integer, intent(in) :: k, i
    fs_notice_code = int(c_notice_code(fluid%handle, int(k - 1, c_int64_t), int(i - 1, c_int)))
  end function fs_notice_code

end module fluidsuite
